#pragma once
// The modal dialog "Technical Parameters": a tree of pages over the design defaults of the open
// project (PARAM_TECH and the default products of GENERAL_PARAMS). Opening keeps a working copy
// of PARAM_TECH as it was ("PARAM_TECHSAVED", deleted again when the dialog closes), the pipe
// safety factor and the default-product slots. OK verifies every created page (the first that
// refuses is shown and the dialog stays), saves every page into the project and the profile
// section "DialogTechParam" (the defaults of new projects), and tells the main window and its
// descendants once (2819) when anything changed. Cancel gives the project back as it was opened,
// also after "Reset to default", and leaves the profile alone.
//
// The pages are numbered 0 to 19; a page whose product category is off in this installation is
// not created (neither initialised, verified nor saved), and page 18 is created but in the tree
// only with its category. GUI thread only; one instance open at a time.

#include "dialogs/proppages/dlgctrlproptree.h"

#include "core/data.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class CDataBase;
class CDS_TechnicalParameter;

class CDlgTechParam : public CDlgCtrlPropTree {
    Q_OBJECT
public:
    static constexpr int kPageCount = 20;
    // "The technical parameters cannot be edited: the project lacks its technical parameters
    // or its general parameters."
    static constexpr int kIdsCannotOpen = 23892;

    // Every page object (no windows yet); the dialog opens on the page of that number.
    explicit CDlgTechParam(int initialPage, QWidget* parent = nullptr);
    ~CDlgTechParam() override;

    // IDOK or IDCANCEL; a project without PARAM_TECH or GENERAL_PARAMS (or a second instance)
    // is told why and gets IDCANCEL without a dialog.
    int DoModal();
    // The working copy, the pages and the tree; false (nothing built, nothing changed) when the
    // project cannot be edited.
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnResetToDefault();
    // Saves every created page into "DialogTechParam" (none when the dialog was never opened),
    // then SaveGeneralDefaults.
    void SaveDefaults();
    // The general defaults of the project's PARAM_TECH into "DialogTechParam": default pipe
    // series, project and application type, the default temperatures of the project and of the
    // individual selections. Needs no dialog (New and the exit); nothing without PARAM_TECH.
    static void SaveGeneralDefaults();

    // The page object of a number; null for a number outside 0..19 or a page not built yet.
    CDlgCtrlPropPage* GetPage(int number) const;
    // The created pages in creation order.
    const std::vector<CDlgCtrlPropPage*>& GetPageArray() const { return m_PageArray; }

private:
    void CreatePages();
    void FillTree();
    QTreeWidgetItem* FindItem(int number) const;
    // Verifies the current page, then every other created page; the first page that refuses is
    // shown. True when all accept.
    bool VerifyAllPages();
    // Takes the working copy out of the project without marking it modified.
    void DeleteWorkingCopy();
    void RestoreOpening();

    int m_iInitialPage;
    std::array<std::unique_ptr<CDlgCtrlPropPage>, kPageCount> m_Pages;
    std::vector<CDlgCtrlPropPage*> m_PageArray;
    CDataBase* m_pProject = nullptr;
    IDPTR m_TechSaved;
    double m_dSafetyFactor = 0;
    // The project's modification flags before the dialog touched it.
    bool m_bChanged = false;
    bool m_bUnsaved = false;
    // The default-product slots and the actuator switches at opening.
    QStringList m_OpeningIDs;
    bool m_bOpeningActrAuto = true;
    bool m_bOpeningActrPackage = true;
    int m_iOpeningActrFailSafe = -1;
};
