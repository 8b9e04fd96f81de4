#pragma once
// The modal "Customize Pipes" dialog (template 333): the pipe series of the user pipe database
// as a tree with check boxes (shown or hidden), the pipes of the chosen series by increasing
// inner diameter, and the values of the chosen pipe (inner diameter m, roughness m, maximum
// pressure Pa, maximum temperature degC, shown in the user's units with 4 significant digits).
// The user's own series and pipes are created, renamed, edited and deleted; the catalogue's
// (fixed) ones can only be shown, hidden and made the default.
//
// Invariant: the dialog edits the global user pipe database in place and holds a copy of its
// PIPE_TAB as it was at opening; Cancel puts that copy back (and the default series), OK keeps
// the changes, writes the "Pipe Series" profile keys and tells the main window. A series the
// project uses, "STEEL_GEN" and the default series are never hidden; a pipe or series the
// project uses is never deleted. GUI thread only.

#include "app/pipeuserdb.h"
#include "ui/dialogext.h"

#include <QStringList>

class CDB_Pipe;
class CDS_TechnicalParameter;
class CDataBase;
class CExtComboBox;
class CTable;
class CXGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPoint;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct IDPTR;

class CDlgCustPipe : public CDialogExt {
    Q_OBJECT
public:
    static constexpr int kTemplate = 333;
    static constexpr quint32 WM_USER_SELECTSERIES = 2827;
    static constexpr int kSeriesMenu = 2075;
    static constexpr int kPipeMenu = 2076;
    // The template of every new pipe, and the series that is always shown.
    static constexpr const char* kTemplatePipe = "STEEL_GEN_25";
    static constexpr const char* kAlwaysShown = "STEEL_GEN";
    // Tree images of shared image list 2: a catalogue series, a user's series, the default mark.
    static constexpr int kImageFixedSeries = 0;
    static constexpr int kImageUserSeries = 2;
    static constexpr int kImageDefaultOverlay = 4;
    enum : int {
        IDC_GROUP = 1031,
        IDC_STATIC_SERIES = 1358,
        IDC_TREE_SERIES = 1849,
        IDC_STATIC_PIPES = 1359,
        IDC_LIST_PIPES = 1211,
        IDC_STATIC_SIZE = 1360,
        IDC_COMBO_SIZE = 1209,
        IDC_STATIC_DI = 1361,
        IDC_EDIT_DI = 1205,
        IDC_UNIT_DI = 1366,
        IDC_STATIC_ROUGHNESS = 1362,
        IDC_EDIT_ROUGHNESS = 1206,
        IDC_UNIT_ROUGHNESS = 1368,
        IDC_STATIC_PMAX = 1363,
        IDC_EDIT_PMAX = 1207,
        IDC_UNIT_PMAX = 1370,
        IDC_STATIC_TMAX = 1725,
        IDC_EDIT_TMAX = 1208,
        IDC_UNIT_TMAX = 1373,
        IDC_BUTTON_SHOWALL = 1579,
        IDC_BUTTON_HIDEUNUSED = 1578,
        IDC_BUTTON_DEFAULT = 1580,
        IDC_BUTTON_CREATE = 1452,
        IDC_BUTTON_DELETE = 1197,
        IDC_BUTTON_EXPORT = 1789,
    };
    // What the create and delete buttons do.
    enum Mode : int { kSeriesMode = 1, kPipeMode = 2 };
    // Commands of the two context menus.
    enum : int {
        ID_SERIES_RENAME = 9950,
        ID_SERIES_SHOW = 9951,
        ID_SERIES_HIDE = 9952,
        ID_SERIES_DEFAULT = 9953,
        ID_SERIES_DELETE = 9954,
        ID_SERIES_ADD = 9955,
        ID_PIPE_RENAME = 9940,
        ID_PIPE_DELETE = 9941,
        ID_PIPE_ADD = 9942,
    };

    explicit CDlgCustPipe(QWidget* parent = nullptr);
    ~CDlgCustPipe() override;

    // Binds the global product database and runs the dialog: IDOK or IDCANCEL.
    int Display();
    // The same without running it (tests and callers that show it themselves).
    void Prepare(CDataBase* product) { m_pProduct = product; }
    bool OnInitDialog() override;

    // 9 letters of MakeTimeStampID and "_UPIPS" (series) or "_UPIPE" (pipe); 15 characters.
    static QString MakeNewID(bool series);
    // base + "_ n" (n < 10) or "_n", the first n of 1..99 that no series (or listed pipe)
    // carries; empty when all 99 are taken.
    QString MakeUniqueName(const QString& base, bool series) const;

    // Refills the tree (series by display name); selects the series named so, else the first.
    void FillSeriesTree(const QString& select = QString());
    void FillPipeList();
    void CreateSeries();
    void CreatePipe();
    void DeleteSeries();
    void DeletePipe();
    // The default series: technical parameters, the project's IDs 14, 15, 54 and the three
    // "DialogTechParam" keys.
    void SetDefaultPipeSeries(const QString& ID);
    void OnSetDefault();
    void OnShowAll();
    void OnHideUnused();
    // Shows (hide false) or hides the series of the tree row; the check mark comes back when
    // the series may not be hidden.
    void OnSelectSeries(int row, bool hide);
    bool CanBeUnselected(const CTable* pSeries) const;
    // Reads a value typed in the user's unit of the quantity as SI; false (message as the rule
    // is) for an empty, partial, invalid text or a temperature below absolute zero.
    bool ReadPipeValue(QLineEdit* edit, int quantity, double& si);
    // Writes the shown series and their pipes in the text-database syntax, UTF-16LE with BOM,
    // ".txt" forced; a file beside the target renamed over it, so a failure keeps the old file.
    bool ExportText(const QString& path);
    // The two context menus for the present selection (removed and greyed items as the rules
    // are); a command chosen runs through OnMenuCommand.
    void BuildSeriesMenu(QMenu& menu) const;
    void BuildPipeMenu(QMenu& menu) const;
    void OnMenuCommand(int command);
    // The in-use message: the text of the id with the name, a line break and 22976.
    static QString InUseText(int textId, const QString& name);

    void accept() override;
    void reject() override;

    bool IsModified() const { return m_bModified; }
    int GetCreateMode() const { return m_iCreateMode; }
    CTable* GetSelectedSeries() const;
    CDB_Pipe* GetSelectedPipe() const;
    QTreeWidget* GetpTree() const { return m_pTree; }
    QListWidget* GetpList() const { return m_pList; }
    CExtComboBox* GetpComboSize() const { return m_pSize; }
    QLineEdit* GetpEdit(int id) const;
    QPushButton* GetpButton(int id) const;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void BuildControls();
    void LayOutControls();
    void ConnectControls();
    // Right click in the tree (series) or the list: the menu for what lies under the cursor.
    void RunContextMenu(QWidget* view, const QPoint& at, bool series);
    void SetTexts();
    void FillSizeCombo();
    void CollectUsedSeries(CTable* pTable);
    static bool IsPipeUsed(const IDPTR& series, const IDPTR& pipe, CTable* pTable);
    bool IsUsedInProject(const IDPTR& series, const IDPTR& pipe) const;
    CTable* ProjectTable(const char* ID) const;
    void SetButtons(int createMode, int deleteMode, bool enable);
    void UpdateButtons();
    void UpdateDefaultButton();
    void SetPipeEditable(bool editable);
    void ClearPipeValues();
    void ShowPipe(CDB_Pipe* pPipe);
    void ShowValues();
    // Commits the value edit: false when its text was refused (it keeps the focus).
    bool CommitEdit(QLineEdit* edit);
    void CommitFocusedEdit();
    void OnSizeChange(int position);
    bool DeletePipeAt(int row);
    void OnSeriesRenamed(QTreeWidgetItem* item);
    void OnPipeRenamed(QListWidgetItem* item);
    void OnTreeItemChanged(QTreeWidgetItem* item);
    void SetSeriesHidden(CTable* pSeries, bool hidden);
    bool RemoveEmptySeries(bool remove);
    void RestoreBackup();
    QIcon SeriesIcon(bool fixed, bool isDefault) const;
    QString DefaultSeriesID() const;
    int Ask(int textId, const QString& arg, int type) const;
    void ShowInUse(int textId, const QString& name) const;

    CDataBase* m_pProduct = nullptr;
    CDataBase* m_pUserDB = nullptr;
    CDS_TechnicalParameter* m_pTech = nullptr;
    CPipeUserDatabase m_Backup;
    QString m_InitialDefault;
    bool m_bModified = false;
    bool m_bFilling = false;
    int m_iCreateMode = kSeriesMode;
    int m_iDeleteMode = kSeriesMode;
    // Inner diameter (m), roughness (m), maximum temperature (degC), maximum pressure (Pa).
    double m_dDi = 0, m_dRoughness = 0, m_dTmax = 0, m_dPmax = 0;
    QStringList m_UsedSeries;
    int m_iMenuRow = -1;
    int m_iItemHeight = -1; // tree rows, pixels

    CXGroupBox* m_pGroup;
    QLabel* m_pSeriesLabel;
    QTreeWidget* m_pTree;
    QLabel* m_pPipesLabel;
    QListWidget* m_pList;
    QLabel* m_pSizeLabel;
    CExtComboBox* m_pSize;
    QLabel* m_pValueLabels[4];
    QLineEdit* m_pValues[4];
    QLabel* m_pUnits[4];
    QPushButton* m_pShowAll;
    QPushButton* m_pHideUnused;
    QPushButton* m_pDefault;
    QPushButton* m_pCreate;
    QPushButton* m_pDelete;
    QPushButton* m_pExport;
    QPushButton* m_pOK;
    QPushButton* m_pCancel;
};
