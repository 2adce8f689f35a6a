// Runs a fuzz target without libFuzzer: every file of its seed corpus, then mutations of them
// (bit flips, byte changes, truncations, insertions, splices) from a fixed seed, for a bounded
// number of inputs. Built with the sanitizers, this is the bounded fuzz run of the test suite.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// main drives this target in one process: it loads the corpus into memory, hands over each seed
// unchanged, then loops, with Mutate building a fresh input from a randomly picked seed each time.
// Mutated inputs are never added to the corpus, so edits do not pile up across runs. The target's
// return value is ignored; a finding has to end the process, so reaching the last printf means
// none did.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> Mutate(const std::vector<uint8_t>& base, const std::vector<std::vector<uint8_t>>& corpus,
                            std::mt19937_64& rng) {
  std::vector<uint8_t> d = base;
  int edits = 1 + static_cast<int>(rng() % 4);
  for (int e = 0; e < edits; ++e) {
    // Read again for each edit, since an earlier one may have changed the length or left nothing.
    size_t n = d.size();
    switch (rng() % 6) {
      case 0:
        if (n) d[rng() % n] ^= static_cast<uint8_t>(1u << (rng() % 8));
        break;
      case 1:
        if (n) d[rng() % n] = static_cast<uint8_t>(rng());
        break;
      case 2:
        if (n) d.resize(rng() % n);
        break;
      case 3: {
        size_t at = n ? rng() % (n + 1) : 0;
        d.insert(d.begin() + static_cast<long>(at), static_cast<uint8_t>(rng()));
        break;
      }
      case 4:
        if (n >= 4) {  // interesting integers, little or big endian
          static const uint32_t values[] = {0, 1, 0x7F, 0x80, 0xFF, 0x7FFF, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF, 100000};
          uint32_t v = values[rng() % std::size(values)];
          // The last start that leaves room for four bytes is n - 4: with n = 10, at is 0 to 6.
          size_t at = rng() % (n - 3);
          for (int b = 0; b < 4; ++b) d[at + b] = static_cast<uint8_t>(v >> (8 * b));
        }
        break;
      case 5:
        if (!corpus.empty()) {
          const auto& other = corpus[rng() % corpus.size()];
          if (!other.empty() && n) {
            // Both picks stay below their sizes, so the head loses at least one byte and the tail
            // brings at least one: n = 10, cut 4 and from 2 of a 5-byte seed give 4 + 3 = 7 bytes.
            size_t cut = rng() % n, from = rng() % other.size();
            d.resize(cut);
            d.insert(d.end(), other.begin() + static_cast<long>(from), other.end());
          }
        }
        break;
    }
  }
  return d;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CORPUS_DIR [RUNS]\n", argv[0]);
    return 2;
  }
  long runs = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 20000;
  std::vector<std::vector<uint8_t>> corpus;
  if (std::filesystem::is_directory(argv[1]))
    for (auto& entry : std::filesystem::directory_iterator(argv[1]))
      if (entry.is_regular_file()) corpus.push_back(ReadFile(entry.path()));
  // An empty seed keeps the corpus non-empty, so the modulo in the loop below cannot divide by
  // zero.
  corpus.push_back({});
  for (auto& input : corpus) LLVMFuzzerTestOneInput(input.data(), input.size());
  std::mt19937_64 rng(0x5eed);
  for (long i = 0; i < runs; ++i) {
    auto input = Mutate(corpus[rng() % corpus.size()], corpus, rng);
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
  std::printf("fuzz: %zu seeds and %ld mutated inputs, no finding\n", corpus.size(), runs);
  return 0;
}
