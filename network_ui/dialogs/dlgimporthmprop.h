#pragma once
// The import properties (template 1961): the six lock options of imported circuits, either the
// defaults kept in the profile section "DlgImportHMProp" or those of one dropped item.
// Options, in this order: distribution pipes, circuit pipes, balancing valves, bypass
// balancing valves, Dp controllers, control valves. GUI thread only.

#include "ui/dialogext.h"

#include <array>

class QCheckBox;

class CDlgImportHMProp : public CDialogExt {
    Q_OBJECT
public:
    enum : int { IDD = 1961 };
    using Options = std::array<bool, 6>;
    // The check boxes' control ids and profile keys, in option order.
    static constexpr std::array<int, 6> kBoxIds = {1114, 1117, 1115, 1118, 1116, 1119};
    static const std::array<const char*, 6>& ProfileKeys();
    // The defaults from the profile (0 when absent).
    static Options ReadDefaults();

    // itemMode: the boxes show and return options; else the profile's defaults, written at OK.
    CDlgImportHMProp(bool itemMode, const Options& options, QWidget* parent = nullptr);
    ~CDlgImportHMProp() override;

    // The options after OK (item mode); unchanged after Cancel.
    const Options& GetOptions() const { return m_Options; }
    QCheckBox* Box(int option) const { return m_Boxes[option]; }
    void OnLockAll();
    void OnUnlockAll();
    void OnOK();

private:
    bool m_bItemMode;
    Options m_Options;
    std::array<QCheckBox*, 6> m_Boxes{};
};
