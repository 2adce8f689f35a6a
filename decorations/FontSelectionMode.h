// Which font family set a text draws with, and the two looks each font has: plain while the text
// rests, outlined while it is edited.
#pragma once

enum class FontSelectionMode { Latin, NonLatin };

enum class FontMaterial { Normal, Outline };
