#pragma once
// Suggested products and the list a selection run fills with them. A suggestion keeps the
// catalogue product, the values the run computed for it and flag bits (with optional reason
// codes) that tell the result views what is wrong or remarkable about it. CSelectedProductList
// adds to the pipe suggestion the ordered maps of suggestions that a run builds and the views walk.
//
// Invariant: m_mapSelected owns its suggestions (each destroyed once, at Clean or destruction);
// m_mapSelectedTemp only refers to suggestions, most of them also in m_mapSelected. Both maps
// list the largest sort key first and keep equal keys in insertion order. Pointers to suggestions
// become invalid at the list's next run. Runs on the GUI thread; m_itSelected is one shared
// cursor, so a ranking pass and a view walk must not interleave.

#include "selection/selectpipelist.h"

#include "core/sortedlist.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <vector>

class CData;
class CDB_KelProduct;
class CDB_StringID;

// The Kv field of a packed sort key: 10 Kv as an integer in kSortKvBits bits, truncated, 0 for a
// Kv not above 0 and capped at the field's largest value so that it cannot reach the key above it.
constexpr int kSortKvBits = 15;
quint64 SortKvField(double kv);

class CSelectedBase {
public:
    // The flag bits of m_uiFlags; the meanings are those of the balancing valves, the other kinds
    // state their own use of them.
    enum Flag : quint32 {
        eBest = 0x0001,           // the suggestion the run recommends
        eDp = 0x0002,             // the pressure drop is a problem (reason code 0 to 4)
        eDpSignal = 0x0004,       // signal Dp outside the measuring device's range
        eTemperature = 0x0008,    // fluid temperature outside the product's range
        ePressure = 0x0010,       // chosen pressure class above the product's maximum
        eNotBestPriority = 0x0020, // set on creation, cleared for the best priority of its size
        eSetting = 0x0040,        // setting below the minimum recommended one
        eFullyOpen = 0x0080,      // the setting is the maximum one
        eDpHalfOpen = 0x0100,     // without a required Dp: Dp at half opening outside the range
        eDpFullOpen = 0x0200,     // Dp fully open below the minimum, or no setting reaches the Dp
        eKind1 = 0x0400,          // 0x0400 to 0x2000: meanings of the kinds
        eKind2 = 0x0800,
        eKind3 = 0x1000,
        eKind4 = 0x2000,
        eHiddenDpC = 0x4000,      // removed when "DpCHide" is set
        eBatchRelaxed = 0x8000,   // batch selection: best at a relaxed level
        eBatchDpC = 0x10000,      // batch selection of Dp controllers
    };
    // The bits that make a suggestion not clean.
    static constexpr quint32 kErrorMask = 0x1C58;

    CSelectedBase() = default;
    virtual ~CSelectedBase() = default;
    CSelectedBase(const CSelectedBase&) = delete;
    CSelectedBase& operator=(const CSelectedBase&) = delete;

    // The reference, the two values and the mask reduced to eBest (1 when the other's mask is not
    // 0); the flag values are not copied. Nothing for null.
    virtual void CopyFrom(const CSelectedBase* pOther);

    void Init(const IDPTR& product) { m_IDPtr = product; }
    IDPTR GetIDPtr() const { return m_IDPtr; }

    // Set: the bits of flag are raised and, for a value not -1, stored as its reason code. Clear:
    // exactly the bits of flag are cleared (every other bit stays) and, for a value not -1, its
    // reason code is erased.
    void SetFlag(int flag, bool set, int value = -1);
    // True when a bit of flag is set; an output given receives the stored reason code, and stays
    // as it was when there is none.
    bool IsFlagSet(int flag, int* pValue = nullptr) const;
    // The reason code stored for flag, -1 when none.
    int GetFlagValue(int flag) const;
    quint32 GetFlags() const { return m_uiFlags; }

    // Pa: the first value, the product's pressure drop at the design flow as each kind defines it.
    double GetDp() const { return m_dDp; }
    void SetDp(double v) { m_dDp = v; }
    // m3/s: the design flow.
    double GetQ() const { return m_dQ; }
    void SetQ(double v) { m_dQ = v; }

protected:
    IDPTR m_IDPtr;
    quint32 m_uiFlags = 0;
    double m_dDp = 0;
    double m_dQ = 0;
    std::map<int, int> m_mapFlagValues;
};

// A suggested valve: the values of the valve kinds (all 0 after construction).
class CSelectedValve : public CSelectedBase {
public:
    // As the base, plus the nine values when the other is a valve; nothing for null.
    void CopyFrom(const CSelectedBase* pOther) override;

    double GetDpSignal() const { return m_dDpSignal; } // Pa, signal Dp of a measuring device
    double GetDpQuarterOpen() const { return m_dDpQuarterOpen; } // Pa, at a quarter of the maximum setting
    double GetDpHalfOpen() const { return m_dDpHalfOpen; } // Pa, at half the maximum setting
    double GetDpFullOpen() const { return m_dDpFullOpen; } // Pa, at the maximum setting
    double GetSetting() const { return m_dSetting; } // -1 when none was found
    double GetDistance() const { return m_dDistance; } // the ranking distance
    double GetValue1() const { return m_dValue1; }
    double GetValue2() const { return m_dValue2; }
    double GetValue3() const { return m_dValue3; }
    void SetDpSignal(double v) { m_dDpSignal = v; }
    void SetDpQuarterOpen(double v) { m_dDpQuarterOpen = v; }
    void SetDpHalfOpen(double v) { m_dDpHalfOpen = v; }
    void SetDpFullOpen(double v) { m_dDpFullOpen = v; }
    void SetSetting(double v) { m_dSetting = v; }
    void SetDistance(double v) { m_dDistance = v; }
    void SetValue1(double v) { m_dValue1 = v; }
    void SetValue2(double v) { m_dValue2 = v; }
    void SetValue3(double v) { m_dValue3 = v; }

private:
    double m_dDpSignal = 0;
    double m_dDpQuarterOpen = 0;
    double m_dDpHalfOpen = 0;
    double m_dDpFullOpen = 0;
    double m_dSetting = 0;
    double m_dDistance = 0;
    double m_dValue1 = 0;
    double m_dValue2 = 0;
    double m_dValue3 = 0;
};

// A suggested separator or air vent.
class CSelectedSeparator : public CSelectedBase {
public:
    void CopyFrom(const CSelectedBase* pOther) override { CSelectedBase::CopyFrom(pOther); }
};

class CSelectedProductList : public CSelectPipeList {
public:
    // Sort key -> suggestion, largest key first; equal keys keep their insertion order.
    using SelectedMap = std::multimap<double, CSelectedBase*, std::greater<double>>;

    // The maps empty, the cursor at the end of m_mapSelected. Clean is not called.
    explicit CSelectedProductList(const CWaterChar* pWaterChar = nullptr, int option = 0);
    ~CSelectedProductList() override;
    CSelectedProductList(const CSelectedProductList&) = delete;
    CSelectedProductList& operator=(const CSelectedProductList&) = delete;

    // The pipe list's Clean, then every suggestion destroyed and both maps emptied; the size
    // priorities are left to the selection lists.
    void Clean() override;
    int GetCount() const { return int(m_mapSelected.size()); }

    // Enters the suggestion into the map (m_mapSelected or m_mapSelectedTemp) under the sort key
    // of the product, made of (high to low): the size; 1 when eNotBestPriority is clear, else 0;
    // 10 Kv in 15 bits, capped at 32767 (a control valve's Kvs, else a Kv signal, else the
    // characteristic's largest Kv; no field without any); type, connection, body material and
    // version, each inverted. False, nothing entered, for a null product or suggestion.
    bool InsertSorted(SelectedMap& map, CDB_KelProduct* pProduct, CSelectedBase* pSuggestion);

    // The fields of InsertSorted's key that the product alone decides, so that a caller entering
    // the same products again and again packs each of them once.
    struct SortFields {
        quint64 Head = 0;      // the size
        int PriorityShift = 0; // where the priority bit goes in Head
        bool HasKv = false;
        quint64 KvField = 0;
        quint64 Tail = 0;      // type, connection, body material and version, inverted
        int TailBits = 0;
    };
    static SortFields ProductSortFields(CDB_KelProduct& product);
    // InsertSorted with the product's fields already packed.
    static void InsertSorted(SelectedMap& map, const SortFields& fields, CSelectedBase* pSuggestion);

    const SelectedMap& GetSelected() const { return m_mapSelected; }
    const SelectedMap& GetSelectedTemp() const { return m_mapSelectedTemp; }

protected:
    // Size keys of the window the products must lie in, around the suggested pipes.
    struct SizeWindow {
        int lowest = 1;        // smallest pipe's key + "SizeShift", at least 1
        int highest = 0;       // largest pipe's key + "SizeShiftAbove", at most the "DN_TAB" count
        int smallestPipe = -1; // size keys of the smallest and the largest suggested pipe
        int largestPipe = -1;
        int dn15 = 0;          // key of "DN_15"; 0 when the catalogue lacks it
        int shiftAbove = 0;    // the shifts used ("SizeShiftAbove" 99: 3 and -3)
        int shiftBelow = 0;
        bool Contains(int key) const { return key >= lowest && key <= highest; }
        // Small flows still see valves up to DN 15.
        void RaiseToDn15() { highest = std::max(highest, dn15); }
        // The wide window: shift sizes on either side of the pipes (at least key 1), its top not
        // held to the sizes of the catalogue.
        SizeWindow Widened(int shift) const
        {
            SizeWindow w = *this;
            w.lowest = std::max(1, smallestPipe - shift);
            w.highest = largestPipe + shift;
            return w;
        }
    };
    // The window of the technical parameters ("SizeShiftAbove" 99: three sizes on either side);
    // false when a suggested pipe or the technical parameters are missing (the window is then
    // filled as far as it can be).
    bool GetSizeWindow(SizeWindow& window);
    // The normal window raised to DN 15 and the wide one of the largest size shift around it;
    // false as GetSizeWindow.
    bool GetSizeWindows(SizeWindow& normal, SizeWindow& wide);
    // The common start of a run over a catalogue table: false, nothing changed, without pipes,
    // technical parameters, fluid, product database or its table; otherwise the suggestions of
    // the previous run destroyed and the three maps emptied, and the window (raised to DN 15)
    // around both suggested pipes, false when one of them is missing.
    bool StartRun(const QString& tableID, SizeWindow& window);

    // The catalogue's string entry of the ID; null for none.
    static const CDB_StringID* CatalogueEntry(const QString& ID);
    // The candidates of class T in list order; each one's size key gets a size priority entry
    // (INT_MAX: none met yet) when it has none.
    template <class T>
    std::vector<T*> TakeCandidates(const CSortedList& candidates)
    {
        std::vector<T*> out;
        candidates.ForEach([&](const QString&, double, void* data) {
            if (auto* p = dynamic_cast<T*>(static_cast<CData*>(data))) {
                out.push_back(p);
                m_mapSizePriority.try_emplace(p->GetSizeKey(), INT_MAX);
            }
        });
        return out;
    }
    // Walks the candidates in list order and removes each the step returns false for.
    static void FilterCandidates(CSortedList& candidates, const std::function<bool(CData*)>& keep);

    // Ranking of the suggestions of class S (others are only moved), three passes over
    // m_mapSelectedTemp in map order. 1: each size key gets the lowest product priority met for
    // it. 2: suggestions of that priority ("preferred") lose eNotBestPriority and meet the
    // tracking step, true when they competed for the best. 3: each preferred suggestion that
    // competed and passes the best test gets eBest; every suggestion moves into m_mapSelected
    // under the key given, else InsertSorted's. m_mapSelectedTemp is empty afterwards.
    template <class S>
    using RankTrack = std::function<bool(S&, CDB_KelProduct&)>;
    template <class S>
    using RankBest = std::function<bool(const S&, const CDB_KelProduct&)>;
    template <class S>
    using RankKey = std::function<double(const S&, CDB_KelProduct&)>;
    template <class S>
    void RankSuggestions(const RankTrack<S>& track, const RankBest<S>& isBest, const RankKey<S>& key = nullptr);

    SelectedMap m_mapSelected;
    SelectedMap m_mapSelectedTemp;
    SelectedMap::iterator m_itSelected;
    // Product size key -> the lowest product priority met for that size.
    std::map<int, int> m_mapSizePriority;

private:
    void DestroySelected();
};
