#include "MandalaPlan.h"

#include <algorithm>
#include <set>

#include "Random.h"

namespace pagegen {

namespace {

constexpr double kFrameRadius = 482;
constexpr double kTop = -kPi / 2;  // Cairo's y axis points down
constexpr double kOutwardGrowth = 0.5;
constexpr int kMinCount = 4;
constexpr double kCentreBandFactor = 1.6;

// Ring widths drawn at random, growing outwards; no ring is narrower than the family allows, and
// the ring around the centre disc is wider still, since its cells are the narrowest.
std::vector<double> SplitRadii(Random& rng, const FamilyStyle& style, double disc, int rings) {
  std::vector<double> widths(rings);
  double total = 0;
  for (int i = 0; i < rings; ++i) {
    widths[i] = rng.Range(0.7, 1.35) * (1 + kOutwardGrowth * i / std::max(1, rings - 1));
    total += widths[i];
  }
  for (double& w : widths) w *= (kFrameRadius - disc) / total;
  auto least = [&](size_t i) { return i == 0 ? style.minBand * kCentreBandFactor : style.minBand; };
  // Narrow rings take their room from the widest one.
  for (int pass = 0; pass < 4 * rings; ++pass) {
    size_t narrowest = 0;
    for (size_t i = 1; i < widths.size(); ++i) {
      if (widths[i] - least(i) < widths[narrowest] - least(narrowest)) narrowest = i;
    }
    if (widths[narrowest] >= least(narrowest)) break;
    auto widest = std::max_element(widths.begin(), widths.end());
    double lack = least(narrowest) - widths[narrowest];
    widths[narrowest] += lack;
    *widest -= lack;
  }
  std::vector<double> radii{disc};
  for (double w : widths) radii.push_back(radii.back() + w);
  radii.back() = kFrameRadius;
  return radii;
}

// Counts that keep the page's symmetry: halves and multiples of the folds. Small counts of their
// own serve the ring around the centre disc, whose cells are the narrowest, and inner rings that
// nothing else fits.
std::vector<int> CountChoices(int folds, bool ownCounts) {
  std::vector<int> counts;
  if (folds % 2 == 0 && folds / 2 >= kMinCount) counts.push_back(folds / 2);
  if (folds % 3 == 0 && folds / 3 >= kMinCount) counts.push_back(folds / 3);
  for (int m : {1, 2, 3}) counts.push_back(folds * m);
  if (ownCounts) {
    for (int own : {5, 6, 8, 10, 12}) {
      if (std::find(counts.begin(), counts.end(), own) == counts.end()) counts.push_back(own);
    }
  }
  return counts;
}

double CountWeight(int count, int folds) {
  if (count == folds) return 4;
  return folds % count == 0 || count % folds == 0 ? 1 : 0.1;
}

struct Candidate {
  int count;
  Motif motif;
  int variant;
};

// Weighs every count, motif and variant that fits the ring; favours the plain fold count, cells of a
// comfortable size, the family's busier variants, and a motif other than the previous ring's.
void Weigh(const FamilyStyle& style, const MandalaPlan& plan, Band band, bool centre, bool ownCounts, int maxCount,
           double shape, std::vector<Candidate>& candidates, std::vector<double>& weights) {
  size_t family = static_cast<size_t>(style.family);
  for (int count : CountChoices(plan.folds, ownCounts)) {
    if (count > maxCount) continue;
    band.count = count;
    double cell = band.Mid() * band.Step();
    double countWeight = CountWeight(count, plan.folds) * (cell < style.minCell || cell > style.maxCell ? 0.002 : 1.0);
    for (const MotifInfo& info : MotifTable()) {
      if (centre && !info.inCentre) continue;
      double motifWeight = info.weight[family];
      if (motifWeight == 0) continue;
      if (!plan.rings.empty() && plan.rings.back().motif == info.motif) motifWeight *= 0.05;
      for (int variant = 0; variant < static_cast<int>(info.variantLevels.size()); ++variant) {
        int level = info.variantLevels[variant];
        if (level > style.maxVariantLevel || !MotifFits(info.motif, variant, shape, band)) continue;
        double levelWeight = style.maxVariantLevel == 0 ? 1.0 : 1.0 + level * style.maxVariantLevel;
        candidates.push_back({count, info.motif, variant});
        weights.push_back(countWeight * motifWeight * levelWeight);
      }
    }
  }
}

RingPlan ChooseRing(Random& rng, const FamilyStyle& style, const MandalaPlan& plan, Band band, bool centre) {
  double shape = rng.Unit();
  std::vector<Candidate> candidates;
  std::vector<double> weights;
  Weigh(style, plan, band, centre, centre, plan.folds * style.maxMultiple, shape, candidates, weights);
  // A ring that nothing fits at the family's counts may take any count.
  if (candidates.empty()) Weigh(style, plan, band, centre, true, plan.folds * 3, shape, candidates, weights);
  if (candidates.empty()) {
    band.count = plan.folds;
    return {band, Motif::Lattice, -1, shape};
  }
  Candidate pick = candidates[rng.Weighted(weights)];
  band.count = pick.count;
  band.phase = kTop + (rng.Chance(0.5) ? 0.0 : band.Step() / 2);
  return {band, pick.motif, pick.variant, shape};
}

CornerStyle ChooseCorners(Random& rng, Family family) {
  double roll = rng.Unit();
  switch (family) {
    case Family::Simple: return roll < 0.3 ? CornerStyle::Rosette : CornerStyle::None;
    case Family::Medium: return roll < 0.35 ? CornerStyle::Rosette : roll < 0.7 ? CornerStyle::Leaves : CornerStyle::None;
    case Family::Complex: return roll < 0.45 ? CornerStyle::Rosette : CornerStyle::Leaves;
  }
  return CornerStyle::None;
}

}  // namespace

std::string MandalaPlan::Signature() const {
  std::string text = std::to_string(folds) + (bullseye ? "b" : "p") + std::to_string(static_cast<int>(corners));
  for (const RingPlan& ring : rings) {
    text += std::string("|") + InfoOf(ring.motif).name + ":" + std::to_string(ring.variant) + ":" +
            std::to_string(ring.band.count);
  }
  return text;
}

MandalaPlan PlanPage(const PageEntry& page, int attempt) {
  const FamilyStyle& style = StyleOf(page.family);
  Random rng(attempt == 0 ? page.name : page.name + "#" + std::to_string(attempt));
  MandalaPlan plan;
  plan.name = page.name;
  plan.family = page.family;
  plan.folds = rng.Int(style.minFolds, style.maxFolds);
  plan.ringLine = style.ringLine;
  double motifLine = rng.Range(style.motifLineMin, style.motifLineMax);
  int rings = rng.Int(style.minRings, style.maxRings);
  plan.discRadius = rng.Range(style.discMin, style.discMax);
  plan.bullseye = rng.Chance(0.5) && plan.discRadius * 0.45 * 2 >= style.minRegion + 2 * style.ringLine;
  plan.corners = ChooseCorners(rng, page.family);
  std::vector<double> radii = SplitRadii(rng, style, plan.discRadius, rings);
  for (int i = 0; i < rings; ++i) {
    Band band{radii[i], radii[i + 1], plan.folds, kTop, motifLine, style.minRegion};
    plan.rings.push_back(ChooseRing(rng, style, plan, band, i == 0));
  }
  return plan;
}

std::vector<MandalaPlan> PlanCatalogue() {
  std::vector<MandalaPlan> plans;
  std::set<std::string> taken;
  for (const PageEntry& page : AllPages()) {
    MandalaPlan plan = PlanPage(page, 0);
    for (int attempt = 1; taken.count(plan.Signature()); ++attempt) plan = PlanPage(page, attempt);
    taken.insert(plan.Signature());
    plans.push_back(std::move(plan));
  }
  return plans;
}

}  // namespace pagegen
