#pragma once
// CDlgPanelVantrixDownload: the download panel of the newer instrument's wizard (dialog 902). Two
// trees with check boxes show what the instrument holds: the quick measurements and loggings of
// its exchange file (a pair of quick measurements once, by its first member) and the plants its
// metadata file lists. Download imports the ticked plant (at most one) into the project, adding
// the ticked measurements, puts the summary on the start panel and goes back there.
//
// A plant's file name comes from the instrument: only a plain ASCII name (printable, no '/', '\',
// "..", not empty, within the 30 header bytes) is listed, since it names a local file too. While
// a transfer pumps messages, clicks and keys on the trees and a second Download do nothing. The
// item data of the trees are objects of the panel's own two databases, which live until the next
// fill. GUI thread only.

#include "project/keldatastructx.h"

#include <QSet>
#include "wizards/frame/dlgwizard.h"

class CDlgWizVantrix;
class CDS_HydroModX;
class CDS_PlantX;
class CKelDatastruct;
class QPlainTextEdit;
class QLabel;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

class CDlgPanelVantrixDownload : public CDlgWizard {
    Q_OBJECT
public:
    enum : int { IDD = 902 };
    enum : int {
        IDC_TITLEBAND = 1291, IDC_VERSIONLABEL = 1032, IDC_VERSION = 1310, IDC_MEASLABEL = 1075, IDC_PLANTLABEL = 1076,
        IDC_MEASTREE = 1073, IDC_PLANTTREE = 1074, IDC_MEASINFO = 1039, IDC_PLANTINFO = 1040,
    };
    enum : int { kTimerId = 4099, kTimerMs = 1000 };
    // The item data role of the trees: the object of the panel's database (CDS_LogDataX,
    // CDS_HydroModX or CDS_PlantX), as a pointer.
    static constexpr int kObjectRole = Qt::UserRole + 1;

    explicit CDlgPanelVantrixDownload(CDlgWizVantrix* wizard);
    ~CDlgPanelVantrixDownload() override;

    bool OnInitDialog() override;
    bool OnActivated() override;
    int OnCancelPanel() override;
    int OnNext() override;
    int OnFinish() override;
    int GetButtons() override { return WIZ_FINISH | WIZ_NEXT; }
    int GetFinishTextID() override { return 23219; } // "Cancel"
    int GetNextTextID() override { return 23220; }   // "Download"
    void GetMinMaxInfo(QSize& minimum, QSize& maximum) override;

    // The two trees: group items and measurements; plants. False when the instrument did not
    // answer for its file (a file it has not, or one that came but does not read, leaves the
    // groups and is true); the same for the plant list.
    bool FillMeasurementsTree();
    bool FillPlantsTree();

    QTreeWidget* GetMeasurementsTree() const { return m_pMeasTree; }
    QTreeWidget* GetPlantsTree() const { return m_pPlantTree; }
    int GetQuickMeasCount() const { return m_nQuickMeas; }
    int GetLoggingCount() const { return m_nLoggings; }
    const QString& GetPlantName() const { return m_strPlantName; }

    // True for a plant file name the panel may use as an instrument and local file name.
    static bool IsPlainFileName(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildControls();
    void OnTimer();
    void StopTimer();
    // A list the instrument did not hand over: told, and back to the start panel.
    void GiveUpUnread();
    // The click's item, with its check state before the click.
    void OnItemClicked(QTreeWidget* tree, QTreeWidgetItem* item, bool wasTicked);
    void UpdateNextButton();
    void OnSelChangedMeasurements();
    void OnSelChangedPlants();
    // Answers whether the plant was imported; false also when there was none or it was refused.
    bool ImportPlant();
    // The plant's file (fetched, or chosen offline) into the project; false when nothing of it
    // was imported.
    bool ImportPlantFile(const QString& path, bool offline);
    void ImportMeasurements();
    // The logging replaces its match or is added; counted when added.
    void ImportLogging(CKelDatastruct& project, const class CDS_LogDataX& log);
    // The quick measurement copied over its match or added, its fluid added when missing.
    void ImportQuickMeas(CKelDatastruct& project, CDS_HydroModX& qm, int& n);
    QString MeasurementText(const CData* object) const;
    // Shows the summary on the start panel, refreshes the main window, clears the freeze flag.
    void Conclude(bool plantImported);

    CDlgWizVantrix* m_pWizard;
    CKelDataStructX m_DataFile;
    CKelMetaData m_MetaData;
    QTreeWidget* m_pMeasTree = nullptr;
    QTreeWidget* m_pPlantTree = nullptr;
    QPlainTextEdit* m_pMeasInfo = nullptr;
    QPlainTextEdit* m_pPlantInfo = nullptr;
    QLabel* m_pVersion = nullptr;
    QTimer* m_pTimer = nullptr;
    QTreeWidget* m_pClickedTree = nullptr;
    QString m_strPlantName;
    int m_nQuickMeas = 0;
    int m_nLoggings = 0;
    QSet<const CData*> m_Written; // the project's loggings this download wrote
    bool m_bBusy = false;
    // The check state under the mouse when the button went down.
    QTreeWidgetItem* m_pPressedItem = nullptr;
    bool m_bPressedTicked = false;
};
