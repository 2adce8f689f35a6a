// Text rendered into a texture: a TextLayout drawn into its own cairo image surface and converted
// into an RGBA32 eng::Texture2D (not premultiplied, rows from the bottom).
#pragma once

#include <memory>
#include <string_view>

#include "platform/Texture.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextStyle.h"

namespace eng {

// The layout's box is the texture (width x height pixels); null for a refused texture size.
std::shared_ptr<Texture2D> RenderToTexture(TextLayout& layout, int width, int height);
std::shared_ptr<Texture2D> RenderToTexture(std::string_view text, const TextStyle& style, int width, int height);

}  // namespace eng
