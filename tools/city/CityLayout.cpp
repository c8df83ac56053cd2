/*
 * makeLayout turns one seed into a whole city plan. Road lines come first, then a node at each
 * crossing and a segment between neighbours; a few interior segments are taken out, pairing the
 * cells on either side; the cells become blocks, and blocks without a special kind are cut into
 * lots. A single Rng is handed down through the steps, so adding, dropping or reordering a draw
 * changes what is drawn after it for the same seed. Later steps read what earlier ones stored in
 * the CityLayout, starting with roadX and roadZ, which node() and bounds() depend on.
 */
#include "city/CityLayout.h"

#include <algorithm>
#include <cmath>

namespace city {

uint64_t Rng::next() {
    // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Rng::uniform(float lo, float hi) {
    // The top 24 bits convert to float exactly, and dividing by the largest such value lets the
    // result reach hi as well as lo.
    return lo + (hi - lo) * float(next() >> 40) / float((1u << 24) - 1);
}

// An empty span returns lo without drawing, so callers that index with the result must rule out
// empty lists themselves.
int Rng::range(int lo, int hi) {
    return hi <= lo ? lo : lo + int(next() % uint64_t(hi - lo));
}

namespace {

float half(float v) {
    return std::round(v * 2.0f) * 0.5f;
}  // keeps edges on the navigation grid

std::vector<float> roadLines(Rng& rng, int blocks) {
    std::vector<float> pitch(static_cast<size_t>(blocks));
    float total = 0.0f;
    for (float& p : pitch) total += p = half(rng.uniform(72.0f, 96.0f));
    // Pitches of 80 and 87.5 total 167.5, so the first line is half(-83.75) = -84 and the others
    // -4 and 83.5: centred to within a quarter metre, and sums of half metres stay exact.
    std::vector<float> lines{half(-total * 0.5f)};
    for (float p : pitch) lines.push_back(lines.back() + p);
    return lines;
}

// Cells are the spaces between road lines; a left-out segment joins the two cells beside it.
struct Cells {
    int nx, nz;
    std::vector<int> mergedWith;  // the other cell's index, or -1
    int at(int i, int j) const { return j * nx + i; }
};

void leaveOutSegments(CityLayout& c, Rng& rng, Cells& cells) {
    const int lx = int(c.roadX.size());
    const int lz = int(c.roadZ.size());
    struct Candidate {
        int a, b, cellA, cellB;
    };
    std::vector<Candidate> candidates;
    for (int j = 1; j + 1 < lz; ++j)
        for (int i = 0; i + 1 < lx; ++i)
            candidates.push_back({c.node(i, j), c.node(i + 1, j), cells.at(i, j - 1), cells.at(i, j)});
    for (int i = 1; i + 1 < lx; ++i)
        for (int j = 0; j + 1 < lz; ++j)
            candidates.push_back({c.node(i, j), c.node(i, j + 1), cells.at(i - 1, j), cells.at(i, j)});

    std::vector<int> arms(c.nodes.size(), 0);
    for (const Segment& s : c.segments) ++arms[size_t(s.a)], ++arms[size_t(s.b)];
    int wanted = rng.range(2, 5);
    for (int tries = 0; wanted > 0 && tries < 40 && !candidates.empty(); ++tries) {
        size_t pick = size_t(rng.range(0, int(candidates.size())));
        Candidate k = candidates[pick];
        candidates.erase(candidates.begin() + long(pick));
        // Every node keeps three arms, so no junction turns into a bend or a dead end.
        if (arms[size_t(k.a)] < 4 || arms[size_t(k.b)] < 4) continue;
        // A cell merges only once, which keeps a merged block a rectangle of two cells.
        if (cells.mergedWith[size_t(k.cellA)] >= 0 || cells.mergedWith[size_t(k.cellB)] >= 0) continue;
        // The search succeeds because candidates list their ends in the same order as makeLayout's
        // segments and each is drawn at most once. Erasing end() would be undefined.
        auto gone = std::find_if(c.segments.begin(), c.segments.end(),
                                 [&](const Segment& s) { return s.a == k.a && s.b == k.b; });
        c.segments.erase(gone);
        --arms[size_t(k.a)], --arms[size_t(k.b)];
        cells.mergedWith[size_t(k.cellA)] = k.cellB;
        cells.mergedWith[size_t(k.cellB)] = k.cellA;
        --wanted;
    }
    for (size_t n = 0; n < c.nodes.size(); ++n) c.nodes[n].arms = arms[n];
}

void splitLots(Rng& rng, const Rect& r, std::vector<Rect>& out) {
    const float longest = std::max(r.width(), r.depth());
    // The chance is drawn only when the longer side is between 28 and 42 m. Recursion ends because
    // each cut leaves at most about 62% of that side.
    const bool split = longest > 42.0f || (longest > 28.0f && rng.chance(0.45f));
    if (!split) {
        out.push_back(r);
        return;
    }
    const bool alongX = r.width() >= r.depth();
    const float lo = alongX ? r.minX : r.minZ;
    const float cut = half(lo + longest * rng.uniform(0.38f, 0.62f));
    Rect a = r, b = r;
    (alongX ? a.maxX : a.maxZ) = cut;
    (alongX ? b.minX : b.minZ) = cut;
    splitLots(rng, a, out);
    splitLots(rng, b, out);
}

void fillLots(CityLayout& c, Rng& rng, Block& block) {
    std::vector<Rect> areas;
    splitLots(rng, block.area.inset(kSidewalk), areas);
    const Rect city = c.bounds();
    const float reach = std::hypot(city.width(), city.depth()) * 0.5f;
    for (const Rect& area : areas) {
        Lot lot;
        lot.area = area;
        const bool carPark = area.width() >= 18.0f && area.depth() >= 18.0f && rng.chance(0.1f);
        if (!carPark) {
            // Towers gather downtown; the edges stay low.
            const float central = 1.0f - std::min(1.0f, std::hypot(area.centerX(), area.centerZ()) / reach);
            const float r = rng.uniform(0.0f, 1.0f);
            // Squaring r favours low buildings. With r = 1 the very middle gets 3 + 37 = 40 floors
            // and a corner, where central nears 0, 3 + int(9.25) = 12; r = 0.5 in the middle also
            // gives 12.
            lot.floors = std::clamp(3 + int(37.0f * r * r * (0.25f + 0.75f * central)), 3, 40);
            const float setback = std::round(rng.uniform(0.5f, 2.5f) * 4.0f) * 0.25f;
            lot.footprint = area.inset(setback);
            lot.facade = rng.range(0, 3);
        }
        block.lots.push_back(lot);
    }
}

// The police station and the hospital take roomy lots of two different blocks, on the kerb side.
void assignServices(CityLayout& c, Rng& rng) {
    std::vector<std::pair<size_t, size_t>> roomy;
    for (size_t b = 0; b < c.blocks.size(); ++b)
        for (size_t l = 0; l < c.blocks[b].lots.size(); ++l) {
            const Lot& lot = c.blocks[b].lots[l];
            if (lot.floors > 0 && std::min(lot.footprint.width(), lot.footprint.depth()) >= 14.0f)
                roomy.push_back({b, l});
        }
    // An index past the end stands for no station yet. Once the first role is placed, it makes the
    // second skip lots in the same block. If no suitable lot turns up, the role stays unassigned.
    size_t police = roomy.size();
    for (LotRole role : {LotRole::PoliceStation, LotRole::Hospital}) {
        for (int tries = 0; tries < 50 && !roomy.empty(); ++tries) {
            size_t pick = size_t(rng.range(0, int(roomy.size())));
            if (police < roomy.size() && roomy[pick].first == roomy[police].first) continue;
            Lot& lot = c.blocks[roomy[pick].first].lots[roomy[pick].second];
            lot.role = role;
            lot.floors = role == LotRole::PoliceStation ? 3 : 5;
            police = pick;
            break;
        }
    }
}

void makeBlocks(CityLayout& c, Rng& rng, const Cells& cells) {
    std::vector<bool> done(cells.mergedWith.size(), false);
    for (int j = 0; j < cells.nz; ++j)
        for (int i = 0; i < cells.nx; ++i) {
            int cell = cells.at(i, j);
            if (done[size_t(cell)]) continue;
            int other = cells.mergedWith[size_t(cell)] >= 0 ? cells.mergedWith[size_t(cell)] : cell;
            done[size_t(cell)] = done[size_t(other)] = true;
            int i2 = other % cells.nx, j2 = other / cells.nx;
            Block b;
            // With nx = 8, cells 10 and 18 are (2, 1) and (2, 2), so the block runs from roadX[2]
            // to roadX[3] and from roadZ[1] to roadZ[3], taking in the strip where the road was.
            b.area = {c.roadX[size_t(std::min(i, i2))] + kRoadHalfWidth,
                      c.roadZ[size_t(std::min(j, j2))] + kRoadHalfWidth,
                      c.roadX[size_t(std::max(i, i2) + 1)] - kRoadHalfWidth,
                      c.roadZ[size_t(std::max(j, j2) + 1)] - kRoadHalfWidth};
            c.blocks.push_back(b);
        }
    // The park and the plaza take two distinct blocks of the inner city.
    std::vector<int> inner;
    const Rect city = c.bounds();
    for (size_t k = 0; k < c.blocks.size(); ++k) {
        const Rect& a = c.blocks[k].area;
        if (std::fabs(a.centerX()) < city.width() * 0.3f && std::fabs(a.centerZ()) < city.depth() * 0.3f)
            inner.push_back(int(k));
    }
    if (inner.size() >= 2) {
        int park = rng.range(0, int(inner.size()));
        // The offset runs from 1 to size - 1, so the wrapped sum can't land on the park again: of
        // 5 blocks, park 3 and offset 4 give 2.
        int plaza = (park + rng.range(1, int(inner.size()))) % int(inner.size());
        c.blocks[size_t(inner[size_t(park)])].kind = BlockKind::Park;
        c.blocks[size_t(inner[size_t(plaza)])].kind = BlockKind::Plaza;
    }
    // Kinds are settled before this, so the park and the plaza get no lots, and services are
    // picked once the lots exist.
    for (Block& b : c.blocks)
        if (b.kind == BlockKind::Buildings) fillLots(c, rng, b);
    assignServices(c, rng);
}

}  // namespace

Rect CityLayout::bounds() const {
    return {roadX.front() - kRoadHalfWidth, roadZ.front() - kRoadHalfWidth, roadX.back() + kRoadHalfWidth,
            roadZ.back() + kRoadHalfWidth};
}

CityLayout makeLayout(uint64_t seed, int blocksX, int blocksZ) {
    CityLayout c;
    c.seed = seed;
    c.blocksX = blocksX;
    c.blocksZ = blocksZ;
    Rng rng(seed);
    c.roadX = roadLines(rng, blocksX);
    c.roadZ = roadLines(rng, blocksZ);
    const int lx = int(c.roadX.size()), lz = int(c.roadZ.size());
    // Row by row, to match the index that node() computes.
    for (int j = 0; j < lz; ++j)
        for (int i = 0; i < lx; ++i) c.nodes.push_back({c.roadX[size_t(i)], c.roadZ[size_t(j)], 0});
    for (int j = 0; j < lz; ++j)
        for (int i = 0; i + 1 < lx; ++i) c.segments.push_back({c.node(i, j), c.node(i + 1, j), true});
    for (int i = 0; i < lx; ++i)
        for (int j = 0; j + 1 < lz; ++j) c.segments.push_back({c.node(i, j), c.node(i, j + 1), false});
    Cells cells{blocksX, blocksZ, std::vector<int>(size_t(blocksX * blocksZ), -1)};
    leaveOutSegments(c, rng, cells);
    makeBlocks(c, rng, cells);
    return c;
}

}  // namespace city
