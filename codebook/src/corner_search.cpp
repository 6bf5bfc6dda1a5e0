// The corner-digit search: one pass over the character book that keeps every record whose first
// matching code agrees with the chosen corners and that passes the stroke, structure and
// character-set filters, then hands the hits to the caller's sink in code order and in stroke order.
#include <algorithm>
#include <cstdlib>

#include <kodrin.h>

#include "structures.h"
#include "tables.h"
#include "zi_record.h"

using namespace kodrin;

namespace {

// Hits are gathered in zero-filled blocks of 1022 record references, chained both ways.
constexpr int HitsPerBlock = 1022;
struct HitBlock {
    uint8_t* hits[HitsPerBlock];
    HitBlock* previous;
    HitBlock* next;
};

constexpr uint16_t ZiFlagSimplifiedFirst = 0x0040;
constexpr uint16_t ZiFlagSimplifiedAlternate = 0x0080;
constexpr uint16_t ZiFlagTraditionalExcluded = 0x0010;
constexpr uint16_t ZiFlagSetSimplified = 0x0001 | 0x0002;

// Private-use characters that the English edition never offers.
bool excludedInEnglish(uint16_t hz)
{
    return (hz >= 0xE801 && hz <= 0xE805) || hz == 0xE7C7 || hz == 0xE7C8 || (hz >= 0xE7E7 && hz <= 0xE7F3) ||
           (hz >= 0xE815 && hz <= 0xE864);
}

// The filters a record must pass before its codes are read, in their order.
bool passesFilters(const uint8_t* rec, uint8_t strokes, uint8_t structureIndex, uint16_t queryFlags)
{
    const uint16_t hz = ziHanzi(rec);
    const uint16_t flags = ziFlags(rec);
    const bool simplified = queryFlags & QueryFlagSimplified;
    const bool traditional = queryFlags & QueryFlagTraditional;
    if (hz > 0xF900) return false;
    if (hz < 0x4E00 && !(queryFlags & QueryFlagExtensionA)) return false;
    if ((flags & ZiFlagAlternate) && ((simplified && !(flags & ZiFlagSimplifiedAlternate)) ||
                                      (traditional && (flags & ZiFlagSimplifiedAlternate))))
        return false;
    if (simplified && !(flags & ZiFlagSetSimplified)) return false;
    if (traditional && Tradion != 0 &&
        (flags & (ZiFlagSimplifiedAlternate | ZiFlagSimplifiedFirst | ZiFlagTraditionalExcluded)))
        return false;
    const int recordStrokes = ziStrokes(rec);
    if (strokes != MatchAny && strokes != recordStrokes &&
        !((queryFlags & QueryFlagStrokesNear) && recordStrokes != 0 &&
          (strokes == recordStrokes + 1 || strokes == recordStrokes - 1)))
        return false;
    if (structureIndex >= StructureCount) return false;
    const uint8_t structure = StructureCodes[structureIndex];
    if (structure != MatchAny) {
        if (queryFlags & QueryFlagRelatedStructures) {
            if (!isRelatedStructure(structureIndex, ziStructure(rec))) return false;
        } else if (ziStructure(rec) != structure) {
            return false;
        }
    }
    if (Tradion != 0 && !(flags & queryFlags & QueryFlagSetMask)) return false;
    return true;
}

// The position of the record's first code that matches, or -1.
int firstMatchingCode(const uint8_t* rec, uint16_t value, uint16_t digitMask, uint16_t queryFlags)
{
    const bool masked = ziHasValidMask(rec);
    if (masked) {
        CodeMask = ziValidMask(rec);
        // The traditional edition would also drop some private-use characters on one old
        // operating-system version; no system this runs on is that version.
        if (languageEdition(EditionCodePage) == LanguageEdition::English && excludedInEnglish(ziHanzi(rec)))
            return -1;
    }
    const int n = ziCodeCount(rec);
    for (int p = 0; p < n; ++p) {
        if (masked && !ziCodeValid(CodeMask, p, queryFlags)) continue;
        const uint16_t code = ziCode(rec, p);
        if (code == 0xFFFF) return -1;
        if ((code >> 12) == 0xE) continue;
        if ((code & digitMask) == (value & digitMask)) return p;
    }
    return -1;
}

// Code order: digit 1 plus one, then each further digit that is present plus one, closed up; the
// key's bytes compare from the first, which a big-endian number does too.
uint32_t CodeKey(const uint8_t* rec)
{
    const uint16_t code = ziCode(rec, ziMatchIndex(rec));
    uint32_t key = ((code & 0xFu) + 1) << 24;
    int shift = 16;
    for (int d = 1; d < 4; ++d) {
        const unsigned digit = (code >> (4 * d)) & 0xF;
        if (digit == 0xF) continue;
        key |= (digit + 1) << shift;
        shift -= 8;
    }
    return key;
}

enum class HzOrder { Code = 1, Strokes = 2 };

uint32_t sortKey(const uint8_t* rec, HzOrder order) { return order == HzOrder::Code ? CodeKey(rec) : ziStrokes(rec); }

// Ascending by key; stable: items of equal key keep their order. Each item's key is worked out
// once, not in every comparison; without memory for the keys they are worked out as compared.
void SortHzList(uint8_t** items, int n, HzOrder order)
{
    struct Keyed {
        uint32_t key;
        uint8_t* rec;
    };
    Keyed* keyed = static_cast<Keyed*>(std::malloc(sizeof(Keyed) * static_cast<size_t>(n > 0 ? n : 1)));
    if (!keyed) {
        std::stable_sort(items, items + n,
                         [order](const uint8_t* a, const uint8_t* b) { return sortKey(a, order) < sortKey(b, order); });
        return;
    }
    for (int i = 0; i < n; ++i) keyed[i] = {sortKey(items[i], order), items[i]};
    std::stable_sort(keyed, keyed + n, [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    for (int i = 0; i < n; ++i) items[i] = keyed[i].rec;
    std::free(keyed);
}

void freeBlocks(HitBlock* last)
{
    while (last) {
        HitBlock* previous = last->previous;
        std::free(last);
        last = previous;
    }
}

int32_t emptyResult(FindHzResultProc sink)
{
    static const FindHzResult Empty[2] = {0, 0};
    if (sink) sink(Empty);
    return 0;
}

// The hits of all blocks as one flat array (the block itself when there is only one), freeing
// the blocks as they are copied; null when memory cannot be had.
uint8_t** gatherHits(HitBlock* first, int n)
{
    if (!first->next) return first->hits;
    uint8_t** all = static_cast<uint8_t**>(std::malloc(sizeof(uint8_t*) * n));
    if (!all) return nullptr;
    int copied = 0;
    for (HitBlock* block = first; block;) {
        const int take = std::min(HitsPerBlock, n - copied);
        std::copy_n(block->hits, take, all + copied);
        copied += take;
        HitBlock* next = block->next;
        std::free(block);
        block = next;
    }
    return all;
}

}  // namespace

int32_t FindHz(const char* digits, uint16_t digitMask, int32_t /*cornerCount*/, uint8_t strokes, uint8_t structureIndex,
               uint16_t queryFlags, FindHzResultProc sink)
{
    uint32_t packed = 0;
    for (int corner = 0; corner < 4; ++corner)
        if (digits[corner]) packed |= (static_cast<uint32_t>(static_cast<uint8_t>(digits[corner])) - '0') << (4 * corner);
    const uint16_t value = static_cast<uint16_t>(packed);

    HitBlock* first = static_cast<HitBlock*>(std::calloc(1, sizeof(HitBlock)));
    if (!first) return emptyResult(sink);
    HitBlock* current = first;
    int n = 0;
    int blocks = 1;
    for (uint8_t* rec = ziFirstRecord(); rec; rec = ziScanNext(rec)) {
        if (!passesFilters(rec, strokes, structureIndex, queryFlags)) continue;
        const int p = firstMatchingCode(rec, value, digitMask, queryFlags);
        if (p < 0) continue;
        setZiMatchIndex(rec, static_cast<uint16_t>(p));
        current->hits[n - HitsPerBlock * (blocks - 1)] = rec;
        ++n;
        if (n == HitsPerBlock * blocks) {
            HitBlock* next = static_cast<HitBlock*>(std::calloc(1, sizeof(HitBlock)));
            if (!next) {
                freeBlocks(current);
                return emptyResult(sink);
            }
            next->previous = current;
            current->next = next;
            current = next;
            ++blocks;
        }
    }

    const bool chained = first->next != nullptr;
    uint8_t** hits = gatherHits(first, n);
    if (!hits) {
        freeBlocks(current);
        return emptyResult(sink);
    }
    // The flat array is the first block itself when there was only one.
    void* const hitsMemory = chained ? static_cast<void*>(hits) : static_cast<void*>(first);
    auto releaseHits = [hitsMemory] { std::free(hitsMemory); };
    FindHzResult* list = static_cast<FindHzResult*>(std::malloc(sizeof(FindHzResult) * (2 * static_cast<size_t>(n) + 2)));
    if (!list) {
        releaseHits();
        return emptyResult(sink);
    }
    list[0] = static_cast<FindHzResult>(n);
    SortHzList(hits, n, HzOrder::Code);
    for (int i = 0; i < n; ++i) list[1 + i] = ziHanzi(hits[i]);
    SortHzList(hits, n, HzOrder::Strokes);
    for (int i = 0; i < n; ++i) list[1 + n + i] = ziHanzi(hits[i]);
    list[2 * n + 1] = 0;
    releaseHits();
    if (sink) sink(list);
    std::free(list);
    return n;
}
