// Text figures: a full auto-sized layout of a sentence (what each keystroke costs), drawing a
// cached layout (what each frame costs), a font coverage question and a texture render.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <string>

#include "platform/text/FontCatalog.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextTexture.h"

namespace {

const std::string kSentence = "The quick brown fox jumps over the lazy dog again";  // 49 characters

// The range from 8 to 200 lets the box decide the font size; the benchmarks set that box on the
// layout or pass it to RenderToTexture.
eng::TextStyle AutoSized(const char* font) {
  eng::TextStyle style;
  style.fontName = font;
  style.autoSize = true;
  style.minSize = 8;
  style.maxSize = 200;
  return style;
}

void BM_AutoSizeLayout(benchmark::State& state, const char* font, const std::string& text) {
  eng::TextLayout layout;
  layout.SetStyle(AutoSized(font));
  layout.SetBoxSize({300, 200});
  // The text alternates between two forms, first with the full stop and then without, so no
  // iteration repeats the text of the one before it.
  bool flip = false;
  for (auto _ : state) {
    layout.SetText(flip ? text : text + ".");  // a changed text is laid out anew
    flip = !flip;
    benchmark::DoNotOptimize(layout.Measure().fontSize);
  }
  // size() counts UTF-8 bytes, not characters: the 12 Chinese characters count as 36.
  state.SetLabel(std::to_string(text.size()) + " bytes in a 300 x 200 px box, " + font);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_AutoSizeLayout, Latin, "Comic Neue", kSentence)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AutoSizeLayout, Arabic, "Noto Sans Arabic", std::string("مرحبا بالعالم، كيف حالك اليوم"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AutoSizeLayout, Chinese, "Noto Sans CJK SC", std::string("你好世界，欢迎来到涂色书"))
    ->Unit(benchmark::kMicrosecond);

// Text, style and box are set before the loop and stay as they are, so the iterations repeat Draw
// on one layout. The argument is the outline width in pixels, 0 or 3, to set plain text against
// outlined text.
void BM_DrawCachedLayout(benchmark::State& state) {
  const float outline = static_cast<float>(state.range(0));
  eng::TextStyle style = AutoSized("Lato");
  style.outlineWidth = outline;
  eng::TextLayout layout;
  layout.SetText(kSentence);
  layout.SetStyle(style);
  layout.SetBoxSize({300, 100});
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 300, 100);
  cairo_t* cr = cairo_create(surface);
  for (auto _ : state) {
    layout.Draw(cr, 0, 0);
    // The flush finishes any drawing cairo still holds back, so its cost falls into this
    // iteration.
    cairo_surface_flush(surface);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.SetLabel(std::to_string(kSentence.size()) + " bytes into 300 x 100 px, outline " +
                 std::to_string(state.range(0)) + " px");
}
BENCHMARK(BM_DrawCachedLayout)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

// A scale that changes every frame (a pinch zoom) strokes the outline anew each time.
void BM_DrawOutlineWhileZooming(benchmark::State& state) {
  eng::TextStyle style = AutoSized("Lato");
  style.outlineWidth = 3;
  eng::TextLayout layout;
  layout.SetText(kSentence);
  layout.SetStyle(style);
  layout.SetBoxSize({300, 100});
  // Large enough for the 300 x 100 box at the top scale of about 1.1: 330 x 110.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 330, 110);
  cairo_t* cr = cairo_create(surface);
  double scale = 1;
  for (auto _ : state) {
    // The scale climbs by 0.01 and falls back to 1 once it has passed 1.09, so it differs from the
    // previous iteration's every time.
    scale = scale > 1.09 ? 1 : scale + 0.01;
    // cairo_scale multiplies the current matrix. Without the save and restore the scales would
    // pile up from one iteration to the next and the text would soon outgrow the surface.
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    layout.Draw(cr, 0, 0);
    cairo_restore(cr);
    cairo_surface_flush(surface);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.SetLabel(std::to_string(kSentence.size()) + " bytes into 330 x 110 px, outline 3 px, scale 1 to 1.1");
}
BENCHMARK(BM_DrawOutlineWhileZooming)->Unit(benchmark::kMicrosecond);

void BM_HasCharacter(benchmark::State& state) {
  // Letters of three scripts take turns, so the figure is a mean over different code points and
  // not one question repeated.
  const char32_t characters[] = {U'A', U'é', U'你', U'م'};
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(eng::FontCatalog::HasCharacter("Lato", characters[i++ % 4]));
  state.SetLabel("one code point, Lato");
}
BENCHMARK(BM_HasCharacter)->Unit(benchmark::kNanosecond);

void BM_RenderToTexture(benchmark::State& state) {
  eng::TextStyle style = AutoSized("Dancing Script");
  for (auto _ : state) benchmark::DoNotOptimize(eng::RenderToTexture("Happy day", style, 512, 128));
  state.SetLabel("9 bytes auto-sized into a 512 x 128 px RGBA32 texture");
}
BENCHMARK(BM_RenderToTexture)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
