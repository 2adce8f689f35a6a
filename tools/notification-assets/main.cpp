// notification-assets: draws the reminders' icon from notification_icon.svg and makes their sound,
// three pencil strokes and a soft two-note chime, into the given folder
// (resources/Notifications/). Usage: notification-assets OUT_DIR
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kIconSize = 256;
constexpr int kSampleRate = 44100;
constexpr double kSeconds = 1.3;

// The PNG is written only if rendering succeeded. Once the SVG has loaded, success and failure
// both run through the same releases at the end.
bool DrawIcon(const std::string& svgPath, const std::string& pngPath) {
  GError* error = nullptr;
  RsvgHandle* svg = rsvg_handle_new_from_file(svgPath.c_str(), &error);
  if (!svg) {
    std::fprintf(stderr, "notification-assets: %s: %s\n", svgPath.c_str(), error ? error->message : "unreadable");
    if (error) g_error_free(error);
    return false;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kIconSize, kIconSize);
  cairo_t* cr = cairo_create(surface);
  RsvgRectangle viewport{0, 0, kIconSize, kIconSize};
  bool drawn = rsvg_handle_render_document(svg, cr, &viewport, &error);
  if (!drawn && error) std::fprintf(stderr, "notification-assets: %s\n", error->message);
  if (error) g_error_free(error);
  cairo_destroy(cr);
  bool written = drawn && cairo_surface_write_to_png(surface, pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  g_object_unref(svg);
  return written;
}

// A fixed sequence, so the committed file is made again byte for byte.
class Noise {
 public:
  double Next() {
    // The multiplication wraps modulo 2^64 by design. The low bits of such a generator repeat
    // soonest, so the top 53 are used, which a double holds exactly. The result lies in [-1, 1): a
    // shifted state of 0 gives -1.
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53) * 2 - 1;
  }

 private:
  uint64_t state_ = 0x2545F4914F6CDD1DULL;
};

// A pencil stroke: noise through a resonant band around 3 kHz, rising fast and fading out.
void AddStroke(std::vector<double>& out, double start, double length, Noise& noise) {
  // The band's centre as an angle per sample, about 0.43 radians. r is the radius of the filter's
  // poles: it must stay below 1 or the output would grow without end, and nearer to 1 the band
  // gets narrower.
  const double centre = 2 * std::numbers::pi * 3000 / kSampleRate;
  const double r = 0.96;
  double y1 = 0, y2 = 0;
  const size_t first = static_cast<size_t>(start * kSampleRate);
  const size_t count = static_cast<size_t>(length * kSampleRate);
  // A stroke that runs past the end of the buffer is cut off there.
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    double y = noise.Next() * (1 - r) + 2 * r * std::cos(centre) * y1 - r * r * y2;
    y2 = y1;
    y1 = y;
    double t = static_cast<double>(i) / static_cast<double>(count);
    // The rise takes the first twelfth of the stroke, about 12 ms of 0.14 s, and the power brings
    // it down to nothing at the end. The sine wavers the level between 0.6 and 1.
    double envelope = std::min(1.0, t * 12) * std::pow(1 - t, 1.5) * (0.8 + 0.2 * std::sin(t * 40));
    out[first + i] += 2.2 * y * envelope;
  }
}

// Adds to what is already in the buffer and rings on to its end, so a later note overlaps the
// earlier one.
void AddChime(std::vector<double>& out, double start, double frequency, double level) {
  const size_t first = static_cast<size_t>(start * kSampleRate);
  for (size_t i = first; i < out.size(); ++i) {
    double t = static_cast<double>(i - first) / kSampleRate;
    // The 5 ms rise avoids a click at the start. By the end of the buffer, 0.78 s after the first
    // note begins, the decay has brought that note down to about 3 percent.
    double envelope = std::min(1.0, t * 200) * std::exp(-t * 4.5);
    double tone = std::sin(2 * std::numbers::pi * frequency * t) + 0.25 * std::sin(4 * std::numbers::pi * frequency * t);
    out[i] += level * envelope * tone;
  }
}

// Writes the lowest byte first whatever the machine's byte order: 44100 (0xAC44) in four bytes
// becomes 44 AC 00 00.
void PutLittle(std::ofstream& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool WriteSound(const std::string& wavPath) {
  std::vector<double> samples(static_cast<size_t>(kSeconds * kSampleRate), 0.0);
  // One generator serves all three strokes, so each gets a different stretch of noise. Changing
  // their order or lengths changes the samples of the strokes that follow.
  Noise noise;
  AddStroke(samples, 0.00, 0.14, noise);
  AddStroke(samples, 0.17, 0.12, noise);
  AddStroke(samples, 0.32, 0.16, noise);
  AddChime(samples, 0.52, 1318.5, 0.28);  // E6
  AddChime(samples, 0.68, 1760.0, 0.24);  // A6
  std::ofstream out(wavPath, std::ios::binary);
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size counts everything after itself: 4 bytes of "WAVE", 24 of format chunk and 8 of
  // data header make 36, plus the samples.
  PutLittle(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  PutLittle(out, 16, 4);
  PutLittle(out, 1, 2);  // PCM
  PutLittle(out, 1, 2);  // mono
  PutLittle(out, kSampleRate, 4);
  // Bytes per second, then below it bytes per frame and bits per sample; all three follow from
  // mono 16-bit samples and must change together with them.
  PutLittle(out, kSampleRate * 2, 4);
  PutLittle(out, 2, 2);
  PutLittle(out, 16, 2);
  out.write("data", 4);
  PutLittle(out, dataBytes, 4);
  for (double s : samples) {
    // Strokes and notes are summed without a limit, so clipping comes before the conversion, where
    // a larger value would not fit 16 bits. -1 becomes -32767, stored as 0x8001.
    double clipped = std::max(-1.0, std::min(1.0, s));
    PutLittle(out, static_cast<uint32_t>(static_cast<int16_t>(std::lround(clipped * 32767))) & 0xFFFF, 2);
  }
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: notification-assets OUT_DIR\n");
    return 2;
  }
  const std::string folder = argv[1];
  // The SVG comes from a folder fixed at compile time, not from OUT_DIR. If the icon fails, the
  // sound is not attempted.
  if (!DrawIcon(std::string(NOTIFICATION_ASSETS_SOURCE_DIR) + "/notification_icon.svg", folder + "/notification_icon.png") ||
      !WriteSound(folder + "/pencilsNotification.wav")) {
    std::fprintf(stderr, "notification-assets: could not write into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
