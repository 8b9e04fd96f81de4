#pragma once
// The cascade of the seven criteria combos of the actuated valve dialogs (type, control type,
// family, body material, connection, version, PN): the catalogue's candidate valves are read
// once (PrepareProducts) into criteria trees, one per size range, and every combo is filled from
// those trees, listing only the values the valves still offer under the choices above it. The
// helpers answer which catalogue value stands behind a combo's current item.
//
// Invariant: a node number is unique per tree and level; an entry's child number is the key of
// its children at the next position of the level order (-1 on the PN level); equal texts share
// one node per parent. Item data are 16-bit: 0 is the All item in individual mode. A combo keeps
// the level and size range of its first fill. QtCore only: the combos are seen through
// ICriteriaCombo; the cascade owns neither them nor the catalogue. GUI thread only.

#include "core/data.h"

#include <QString>
#include <array>
#include <map>
#include <optional>
#include <vector>

class CDB_RegulatingValve;
class CKelDatabase;
class CSortedList;

// A combo box as the cascade fills and reads it.
class ICriteriaCombo {
public:
    virtual ~ICriteriaCombo() = default;
    virtual void ClearItems() = 0;
    virtual void AppendItem(const QString& text, int data) = 0;
    virtual int ItemCount() const = 0;
    // -1 without current item.
    virtual int CurrentItem() const = 0;
    virtual void SetCurrentItem(int index) = 0;
    // -1 for an index out of range.
    virtual int ItemDataAt(int index) const = 0;
    virtual void EnableCombo(bool enable) = 0;
};

class CDlgSelComboHelperBase {
public:
    enum Level : int { eType = 0, eCtrlType = 1, eFamily = 2, eBodyMaterial = 3, eConnect = 4, eVersion = 5, ePN = 6 };
    static constexpr int kLevelCount = 7;
    static constexpr int kRangeCount = 3;
    // Ask a control-type fill for no particular item.
    static constexpr int kNoCtrlType = 3;

    // One node of a criteria tree. range: the tree it comes from (a shared control-type combo
    // holds entries of both batch ranges).
    struct SEntry {
        QString text;
        IDPTR ref;
        qint32 ctrlType = -1;
        qint16 child = -1;
        qint8 range = 0;
    };
    // What stands behind one combo item: flag 0 for the All item (every entry of the combo),
    // 1 for a value (several entries when equal texts were merged).
    struct SItemRecord {
        int flag = 1;
        std::vector<SEntry> entries;
    };

    // family: 0 PICVs (product kind 2), 1 combined Dp controller and control valves (kind 7);
    // mode: 0 individual (one size range, All items), 1 batch (ranges 1 "DN 50 and below" and 2).
    // Binds the global catalogue and reads the "DN_50" boundary of "DN_TAB" (missing: every
    // valve falls in range 1).
    CDlgSelComboHelperBase(int family, int mode);
    virtual ~CDlgSelComboHelperBase();
    CDlgSelComboHelperBase(const CDlgSelComboHelperBase&) = delete;
    CDlgSelComboHelperBase& operator=(const CDlgSelComboHelperBase&) = delete;

    // Rebuilds the three trees from the catalogue; nothing for another family. Skips missing
    // tables, unselectable or excluded valves, valves without actuator group or fitting actuator.
    void PrepareProducts();

    // Fill the combo of their level from the cached tree; select the item whose first entry
    // carries prevID, else the first (the All item when there is one).
    void FillComboType(ICriteriaCombo* combo, int range, const QString& prevID);
    void FillComboFamily(ICriteriaCombo* combo, int range, const QString& prevID);
    void FillComboBodyMaterial(ICriteriaCombo* combo, int range, const QString& prevID);
    void FillComboConnect(ICriteriaCombo* combo, int range, const QString& prevID);
    void FillComboVersion(ICriteriaCombo* combo, int range, const QString& prevID);
    void FillComboPN(ICriteriaCombo* combo, int range, const QString& prevID);
    // Proportional, 3-point, on-off, never an All item; prevCtrlType kNoCtrlType for none.
    void FillComboCtrlType(ICriteriaCombo* combo, int range, int prevCtrlType);

    // Records the combo's current item as the choice its level's lower combos follow.
    void SaveSelection(const ICriteriaCombo* combo);
    // Null without combo, current item, registration or record.
    const SItemRecord* GetItemEntries(const ICriteriaCombo* combo) const;
    // Of the current item's first entry; empty, _NULL_IDPTR and -1 for the All item or none.
    QString GetSelID(const ICriteriaCombo* combo) const;
    IDPTR GetSelIDPtr(const ICriteriaCombo* combo) const;
    int GetSelItemData(const ICriteriaCombo* combo) const;
    // The index of the first value item whose first entry carries the ID (exact) or control
    // type; -1 when none or not registered. The selection does not change.
    int SelectItemByID(const ICriteriaCombo* combo, const QString& ID) const;
    int SelectItemByData(const ICriteriaCombo* combo, int ctrlType) const;

    int GetMode() const { return m_iMode; }
    // The level one position higher in the level order; -1 for the first.
    int GetPrevLevel(int level) const;
    // The size number from which a valve is in range 2 (above it).
    int GetSizeBoundary() const { return m_iSizeBoundary; }

protected:
    void SetLevelOrder(const std::vector<int>& order) { m_LevelOrder = order; }

private:
    using ChildMap = std::map<quint16, std::vector<SEntry>>;

    // The valve once under the control type, on its path in its range's tree.
    void AddCandidate(int ctrlType, const CDB_RegulatingValve* valve, int range);
    // The text, value and control type of the valve at a level (not PN).
    SEntry EntryOf(int level, int ctrlType, const CDB_RegulatingValve* valve, int range) const;
    void GetParentNodes(const ICriteriaCombo* combo, std::vector<quint16>& parents) const;
    void FillLevel(ICriteriaCombo* combo, int level, int range, const QString& prevID, int allTextId);
    void FillComboFromList(ICriteriaCombo* combo, CSortedList& list, std::optional<quint16> select, int allTextId);
    void Register(const ICriteriaCombo* combo, int level, int range);
    static const SEntry* FindEntryByText(const std::vector<SEntry>& entries, const QString& text);
    static int GroupOf(int range) { return range == 2 ? 1 : 0; }
    // Control types into the valve's admissible set: bit per type, from its actuator group.
    int ActuatorCtrlTypes(const CDB_RegulatingValve* valve) const;

    const CKelDatabase* m_pDB = nullptr;
    int m_iFamily = 0;
    int m_iMode = 0;
    int m_iSizeBoundary = 0;
    std::vector<int> m_LevelOrder;
    std::array<std::array<std::map<quint16, SItemRecord>, kLevelCount>, 2> m_Items;
    std::array<std::array<std::optional<quint16>, kLevelCount>, 2> m_Remembered;
    std::map<const ICriteriaCombo*, int> m_ComboLevel;
    std::map<const ICriteriaCombo*, int> m_ComboRange;
    std::array<std::array<ChildMap, kLevelCount>, kRangeCount> m_Trees;
};

// Pressure-independent balancing and control valves ("PICTRLVALV_TAB").
class CDlgSelComboHelperPIBCV : public CDlgSelComboHelperBase {
public:
    explicit CDlgSelComboHelperPIBCV(int mode);
};

// Combined differential-pressure and balancing-control valves ("DPCBALCTRLVALV_TAB").
class CDlgSelComboHelperDpCBCV : public CDlgSelComboHelperBase {
public:
    explicit CDlgSelComboHelperDpCBCV(int mode);
};
