/*
 * Replaces the secondary temperature pair of injection circuits. A change of tree, selection, find
 * entry or typed text ends in UpdateStart, which collects the matches again and decides whether
 * Start is enabled. Apply collects them once more and opens the popup; from then on OnFindNext
 * moves one circuit at a time from m_vecMatches to m_pCurrent, and OnReplace writes the typed pair
 * to it and moves on or closes. OnReplaceClosed drops what the run held, computes the network and
 * rebuilds the find list from the new temperatures.
 */
#include "searchreplace/dlgsrpagetemp.h"

#include "core/appservices.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/units.h"
#include "dialogs/proppages/dlgreplacepopup.h"
#include "network/compute/kinds.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "searchreplace/dlgsearchreplace.h"
#include "ui/extcombobox.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QTextEdit>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <utility>

namespace {


QString UnitName() { return CreateUnitDB().GetDefaultUnitName(PHYS_TEMP); }

// Serves both as the entry in the find list and as the key that CollectMatches compares, so both
// must use this one format. %g keeps six significant digits: 70.00001 and 50 give "70 - 50".
QString PairText(double supply, double ret) { return QString::asprintf("%g - %g", supply, ret); }

// The circuit's secondary pair in the user's unit.
std::pair<double, double> UserPair(const CDS_HmInj* inj)
{
    return {ConvertSIToUser(PHYS_TEMP, inj->GetSecSupplyTemp()), ConvertSIToUser(PHYS_TEMP, inj->GetSecReturnTemp())};
}

bool IsValidNumber(const QString& text)
{
    double v = 0;
    return ReadDoubleText(text, v) == PARSE_VALID;
}

// Removes the first character of the set; false when there was none. at gets its position.
bool RemoveFirstOf(QString& text, QStringView set, int* at = nullptr)
{
    for (int i = 0; i < text.size(); ++i)
        if (set.contains(text[i])) {
            text.remove(i, 1);
            if (at)
                *at = i;
            return true;
        }
    return false;
}

// The beginnings of a number that read as no number yet: a sign, a separator, or both.
bool IsNumberStart(const QString& text)
{
    // The whole trimmed text must equal one of these entries; "-5" or "--" is not found here.
    static const QStringList starts = {QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("."),
                                       QStringLiteral(","), QStringLiteral("-."), QStringLiteral("+."),
                                       QStringLiteral("-,"), QStringLiteral("+,")};
    return starts.contains(text.trimmed());
}

} // namespace

CDlgSRPageTemp::CDlgSRPageTemp(QWidget* parent)
    : CDlgSRPopupPage(kTemplate, parent), m_pComboFind(new CExtComboBox(this)), m_pEditSupply(new QLineEdit(this)),
      m_pEditReturn(new QLineEdit(this))
{
    SetTitle(SRText(2166));
    SetHeading(SRText(2167));
    BuildControls();
}

CDlgSRPageTemp::~CDlgSRPageTemp() = default;

void CDlgSRPageTemp::BuildControls()
{
    SetDlgCtrlID(m_pComboFind, IDC_FIND);
    SetDlgCtrlID(m_pEditSupply, IDC_SUPPLY);
    SetDlgCtrlID(m_pEditReturn, IDC_RETURN);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_pFindLabel, 0, 0, 1, 3);
    layout->addWidget(m_pComboFind, 1, 0, 1, 3);
    layout->addWidget(m_pReplaceLabel, 2, 0, 1, 3);
    layout->addWidget(m_pEditSupply, 3, 0);
    layout->addWidget(new QLabel(QStringLiteral("-"), this), 3, 1);
    layout->addWidget(m_pEditReturn, 3, 2);
    layout->addWidget(m_pLogLabel, 4, 0, 1, 3);
    layout->addWidget(m_pEditLog, 5, 0, 1, 3);
    layout->setRowStretch(5, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);

    connect(m_pComboFind, qOverload<int>(&QComboBox::activated), this, [this] { UpdateStart(); });
    connect(m_pEditSupply, &QLineEdit::textChanged, this, [this] { OnEdited(m_pEditSupply); });
    connect(m_pEditReturn, &QLineEdit::textChanged, this, [this] { OnEdited(m_pEditReturn); });
}

bool CDlgSRPageTemp::OnInitDialog()
{
    CDlgSRPopupPage::OnInitDialog();
    m_pEditSupply->setMaxLength(8);
    m_pEditReturn->setMaxLength(8);
    return true;
}

void CDlgSRPageTemp::SetTree(CHMTreeListCtrl* tree)
{
    m_pTree = tree;
    RefillFind();
    UpdateStart();
}

void CDlgSRPageTemp::OnSelChange()
{
    RefillFind();
    UpdateStart();
}

void CDlgSRPageTemp::RefillFind()
{
    std::vector<std::pair<double, double>> pairs;
    ForEachCountingModule(m_pTree, nullptr, [&](CDS_HydroMod* hm) {
        if (const auto* inj = dynamic_cast<const CDS_HmInj*>(hm))
            pairs.push_back(UserPair(inj));
    });
    // unique removes equal neighbours only, so the pairs must be sorted first. (70, 50), (90, 70),
    // (70, 50) becomes two entries, ordered by supply and then by return temperature.
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    if (!pairs.empty()) {
        m_pComboFind->clear();
        for (const auto& [supply, ret] : pairs)
            m_pComboFind->addItem(PairText(supply, ret));
        m_pComboFind->setCurrentIndex(0);
        m_pComboFind->setEnabled(true);
    } else {
        // Without any pair the old entries stay, greyed out, rather than being cleared.
        m_pComboFind->setEnabled(false);
    }
    // The general entry goes in front of a freshly filled list or into an empty one. When old
    // entries were kept it is already there and must not be added twice. CollectMatches relies on
    // it being at index 0.
    if (!pairs.empty() || m_pComboFind->count() == 0) {
        m_pComboFind->insertItem(0, SRText(24563));
        m_pComboFind->setCurrentIndex(0);
    }
}

void CDlgSRPageTemp::CollectMatches()
{
    m_vecMatches.clear();
    // Index 0 stands for every injection circuit, whatever its temperatures. Any other entry is
    // matched by its text in the user's unit, not by comparing doubles.
    const bool all = m_pComboFind->currentIndex() == 0;
    const QString wanted = m_pComboFind->currentText();
    ForEachCountingModule(m_pTree, nullptr, [&](CDS_HydroMod* hm) {
        const auto* inj = dynamic_cast<const CDS_HmInj*>(hm);
        if (!inj)
            return;
        const auto [supply, ret] = UserPair(inj);
        if (all || PairText(supply, ret) == wanted)
            m_vecMatches.push_back(hm);
    });
}

// The values are usable only when this returns true: on false they may be unread, or converted but
// out of range. The limits are inclusive and are checked after the conversion, so they hold
// whatever unit the user types in.
bool CDlgSRPageTemp::ReadTemperatures(double& supply, double& ret) const
{
    if (ReadDoubleText(m_pEditSupply->text(), supply) != PARSE_VALID ||
        ReadDoubleText(m_pEditReturn->text(), ret) != PARSE_VALID)
        return false;
    supply = ConvertUserToSI(PHYS_TEMP, supply);
    ret = ConvertUserToSI(PHYS_TEMP, ret);
    return supply >= kMinTemp && supply <= kMaxTemp && ret >= kMinTemp && ret <= kMaxTemp;
}

void CDlgSRPageTemp::UpdateStart()
{
    // The matches are collected before the test because Start also depends on there being at least
    // one for the current find entry.
    CollectMatches();
    double supply = 0, ret = 0;
    // A text still being typed ("1e-", "12a") is no temperature: nothing may be replaced by it.
    const bool valid = ReadTemperatures(supply, ret);
    if (g_pDlgSearchReplace)
        g_pDlgSearchReplace->EnableStart(m_pComboFind->count() > 0 && valid && !m_vecMatches.empty());
}

QString CDlgSRPageTemp::FilterTemperatureText(const QString& text)
{
    double value = 0;
    const int read = ReadDoubleText(text, value);
    if (read == PARSE_EMPTY)
        return text;
    if (read == PARSE_VALID) {
        // The range is checked in SI units, but the cut is made in the typed text. With degC as
        // the user's unit, "375" lies above 374.1 and becomes "37". One call removes one character
        // only.
        const double si = ConvertUserToSI(PHYS_TEMP, value);
        return si < kMinTemp || si > kMaxTemp ? text.left(text.size() - 1) : text;
    }
    // A negative temperature or a decimal begins with a sign or a separator alone.
    if (IsNumberStart(text))
        return text;
    QString copy = text;
    int at = -1;
    // An exponent needs something in front of it. For "1e" the letter is found at position 1 and
    // "1" is left, which is a number, so the text is kept for the user to finish; for "e5" the
    // position is 0 and this test fails.
    const bool removedE = RemoveFirstOf(copy, u"eE", &at);
    if (removedE && at > 0 && IsValidNumber(copy))
        return text;
    RemoveFirstOf(copy, u"abcdfghijklmnopqrstuvwxyzABCDFGHIJKLMNOPQRSTUVWXYZ");
    if (IsValidNumber(copy))
        return text;
    RemoveFirstOf(copy, u"-+");
    if (IsValidNumber(copy))
        return text;
    return copy;
}

void CDlgSRPageTemp::OnEdited(QLineEdit* edit)
{
    const QString filtered = FilterTemperatureText(edit->text());
    // setText moves the cursor to the end, so it is called only when the filter changed something.
    // The blocker keeps it from emitting textChanged and entering this method again.
    if (filtered != edit->text()) {
        const QSignalBlocker block(edit);
        edit->setText(filtered);
    }
    UpdateStart();
}

bool CDlgSRPageTemp::Apply(const std::vector<quintptr>&)
{
    // A run starts from a fresh list and without a current circuit; OnReplaceAll takes the null as
    // the sign that it has to fetch the first one itself.
    CollectMatches();
    m_pCurrent = nullptr;
    ClearLog();
    RunReplacePopup(24564, 23351);
    return true;
}

void CDlgSRPageTemp::OnFindNext()
{
    CDlgReplacePopup* popup = GetReplacePopup();
    if (!popup || m_vecMatches.empty()) {
        m_pCurrent = nullptr;
        return;
    }
    // Taking the last match disables Find Next, and OnReplace reads that state as the end of the
    // run. With circuits A, B and C, the button goes off when C is shown, while C itself can still
    // be replaced.
    m_pCurrent = m_vecMatches.front();
    m_vecMatches.erase(m_vecMatches.begin());
    if (m_vecMatches.empty())
        popup->DisableFindNext();
    ShowCircuit();
}

void CDlgSRPageTemp::ShowCircuit()
{
    CDlgReplacePopup* popup = GetReplacePopup();
    const auto* inj = dynamic_cast<const CDS_HmInj*>(m_pCurrent);
    if (!popup || !m_pCurrent)
        return;
    popup->m_strItem = m_pCurrent->GetHMName();
    // Cleared first so that the temperatures of the circuit shown before cannot remain.
    popup->m_strItemDetail.clear();
    if (inj) {
        const auto [supply, ret] = UserPair(inj);
        popup->m_strItemDetail = QStringLiteral("%1 %2").arg(PairText(supply, ret), UnitName());
    }
    popup->m_strReplacement = QStringLiteral("%1 - %2 %3").arg(m_pEditSupply->text(), m_pEditReturn->text(), UnitName());
    popup->SetTexts();
}

void CDlgSRPageTemp::OnReplace()
{
    CDlgReplacePopup* popup = GetReplacePopup();
    if (!popup || !m_pCurrent) {
        m_pCurrent = nullptr;
        return;
    }
    auto* inj = dynamic_cast<CDS_HmInj*>(m_pCurrent);
    double supply = 0, ret = 0;
    // The edits are read again for each circuit, and the setters get SI values. If the texts are
    // no valid pair, nothing is written or logged, but the run still moves on.
    if (inj && ReadTemperatures(supply, ret)) {
        inj->SetSecSupplyTemp(supply);
        inj->SetSecReturnTemp(ret);
        AppendLog();
    }
    // The next circuit is fetched while Find Next is enabled; after the last one the popup is
    // closed.
    if (inj && popup->IsFindNextEnabled())
        OnFindNext();
    else
        popup->OnClose();
}

void CDlgSRPageTemp::AppendLog()
{
    QString line;
    FormatString3(line, m_pCurrent->GetHMName() + QStringLiteral(": %1 - %2 %3"), m_pEditSupply->text(),
                  m_pEditReturn->text(), UnitName());
    AppendLogLine(line);
}

void CDlgSRPageTemp::OnReplaceAll()
{
    // Checked before the cursor is overridden, so that each override is matched by its restore.
    if (!GetReplacePopup())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A circuit already on show is replaced first; otherwise the first match is fetched.
    if (!m_pCurrent)
        OnFindNext();
    // Each OnReplace either advances m_pCurrent or closes the popup. For three matches the body
    // runs three times: two calls fetch a successor and the third closes. OnReplaceClosed resets
    // both things the condition tests.
    while (m_pCurrent && GetReplacePopup())
        OnReplace();
    QApplication::restoreOverrideCursor();
}

void CDlgSRPageTemp::OnReplaceClosed()
{
    SetReplacePopup(nullptr);
    m_pCurrent = nullptr;
    m_vecMatches.clear();
    if (auto* project = dynamic_cast<CKelDatastruct*>(GetProjectDatabase()))
        project->ComputeAllInstallation();
    // The circuits may now have other temperatures, so the find list and the state of Start are
    // built anew after the computation.
    RefillFind();
    UpdateStart();
}
