// Box2D's pair search, with one shortcut: fixtures that can never touch one another are not
// searched against one another. Gore pieces share one filter that excludes its own category,
// and hundreds of them fly close together, so the library's search found thousands of
// gore-gore pairs a step only for the filter to refuse every one (the larger part of the step
// at 2,000 pieces). Here a moved proxy whose filter refuses its own kind is tested only
// against the few proxies of other filters (the ground); everything else is searched as the
// library does. The contacts created are the same: the same pairs reach the contact manager,
// less those the filter would have refused, and the manager still checks each one.
//
// Like the step timer beside it, this replaces the library's definition: the library calls
// its pair search through its procedure linkage table, so the program's definition is the one
// that runs. A build that links the library statically and inlines the call keeps the
// library's search, which gives the same contacts, only slower.
#include <box2d/box2d.h>

#include <cstdint>
#include <limits>
#include <typeinfo>
#include <vector>

namespace {

// The filter of the fixture behind a broad-phase proxy.
const b2Filter& filterOf(void* proxyUserData) {
    return static_cast<b2FixtureProxy*>(proxyUserData)->fixture->GetFilterData();
}

bool sameFilter(const b2Filter& a, const b2Filter& b) {
    return a.categoryBits == b.categoryBits && a.maskBits == b.maskBits && a.groupIndex == b.groupIndex;
}

// True when two fixtures with this filter are always refused by the default contact filter.
bool refusesItsOwnKind(const b2Filter& f) {
    if (f.groupIndex < 0) return true;
    return f.groupIndex == 0 && (f.categoryBits & f.maskBits) == 0;
}

// Above this many proxies of other filters the plain tree search is cheaper again.
constexpr size_t kMaxOthers = 32;
// Listing the tree costs a pass over it: worth it only when many proxies moved (the step's
// search), not for the one or two a time-of-impact event moves.
constexpr int32 kMinMovedToList = 16;

// Collects every proxy in the tree (the visit costs one pass over the tree a step).
struct AllProxies {
    std::vector<int32>* out = nullptr;
    bool QueryCallback(int32 proxyId) {
        out->push_back(proxyId);
        return true;
    }
};

b2AABB everywhere() {
    constexpr float big = std::numeric_limits<float>::max();
    b2AABB box;
    box.lowerBound.Set(-big, -big);
    box.upperBound.Set(big, big);
    return box;
}

}  // namespace

template <>
void b2BroadPhase::UpdatePairs<b2ContactManager>(b2ContactManager* callback) {
    m_pairCount = 0;

    // Only the default filter is known to refuse a kind against itself.
    const bool shortcut = m_moveCount >= kMinMovedToList && callback->m_contactFilter != nullptr &&
                          typeid(*callback->m_contactFilter) == typeid(b2ContactFilter);

    // The search's scratch lists stay between steps, so a step allocates nothing.
    static thread_local std::vector<int32> proxies;
    static thread_local std::vector<int32> others;
    bool listed = false;
    b2Filter othersOf{};
    bool othersValid = false;

    for (int32 i = 0; i < m_moveCount; ++i) {
        m_queryProxyId = m_moveBuffer[i];
        if (m_queryProxyId == e_nullProxy) continue;
        const b2AABB& fatAABB = m_tree.GetFatAABB(m_queryProxyId);

        const b2Filter& own = filterOf(m_tree.GetUserData(m_queryProxyId));
        if (shortcut && refusesItsOwnKind(own)) {
            if (!listed) {
                proxies.clear();
                AllProxies all{&proxies};
                m_tree.Query(&all, everywhere());
                listed = true;
            }
            if (!othersValid || !sameFilter(othersOf, own)) {
                others.clear();
                for (int32 id : proxies)
                    if (!sameFilter(filterOf(m_tree.GetUserData(id)), own)) others.push_back(id);
                othersOf = own;
                othersValid = true;
            }
            if (others.size() <= kMaxOthers) {
                // The library's own callback keeps its rule for pairs of two moved proxies.
                for (int32 id : others)
                    if (b2TestOverlap(fatAABB, m_tree.GetFatAABB(id))) QueryCallback(id);
                continue;
            }
        }
        // Query tree, create pairs and add them to the pair buffer.
        m_tree.Query(this, fatAABB);
    }

    // Send pairs to the contact manager, which checks and creates each contact.
    for (int32 i = 0; i < m_pairCount; ++i) {
        const b2Pair& pair = m_pairBuffer[i];
        callback->AddPair(m_tree.GetUserData(pair.proxyIdA), m_tree.GetUserData(pair.proxyIdB));
    }

    for (int32 i = 0; i < m_moveCount; ++i) {
        const int32 proxyId = m_moveBuffer[i];
        if (proxyId != e_nullProxy) m_tree.ClearMoved(proxyId);
    }
    m_moveCount = 0;
}
