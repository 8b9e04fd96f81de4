#pragma once
// The modal "Selection" confirmation shown before a selected product is stored (or when a stored
// one is edited): a read-only summary of the attached record (rows and a picture), then the two
// references, the quantity, the remark (typed or taken from the user's glossary) and, for a
// hub, the price. OK writes them into the record's selection information; the caller inserts
// or refreshes the record. For a hub OK also moves it from "TMPHUB_TAB" to "SELHUB_TAB" and
// leaves a fresh copy in "TMPHUB_TAB".
//
// Invariant: at most one record is attached and m_iKind names its slot (0: none, nothing is
// written but the project's modified flag). Records are owned by their database. Until OK the
// only lasting changes are glossary entries added or deleted in the user database. A process-wide
// hook (CScopedConfSelShown) may drive the dialog once it is shown; whoever sets it restores it.
// GUI thread only.

#include <QDialog>
#include <QImage>
#include <functional>

class CData;
class CDataBase;
class CDB_Accessory;
class CDB_Actuator;
class CDB_ControlValve;
class CDB_Product;
class CDB_Vessel;
class CDS_Accessory;
class CDS_Actuator;
class CDS_HmHub;
class CDS_SSel;
class CDS_SSelAirVentSeparator;
class CDS_SSelBCv;
class CDS_SSelBv;
class CDS_SSelCtrl;
class CDS_SSelCv;
class CDS_SSelDpC;
class CDS_SSelDpCBCV;
class CDS_SSelPICv;
class CDS_SSelPMaint;
class CDS_SSelRadSet;
class CDS_SSelSv;
class CAccessoryList;
class CExtComboBox;
class CExtListCtrl;
class CNumEdit;
class CSelectedInfos;
class CXGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class CDlgConfSel : public QDialog {
    Q_OBJECT
public:
    enum : int { IDD = 339 };
    enum : int {
        IDC_LIST = 1754,
        IDC_PICTURE = 1752,
        IDC_GROUPINFO = 1188,
        IDC_EDITREF1 = 1189,
        IDC_EDITREF2 = 1191,
        IDC_EDITQUANTITY = 1192,
        IDC_EDITPRICE = 1190,
        IDC_GROUPREMARK = 1194,
        IDC_EDITREMARK = 1193,
        IDC_COMBOGLOSSARY = 1196,
        IDC_BUTTONADDGLOSSARY = 1214,
        IDC_BUTTONDELGLOSSARY = 1197,
    };
    // The record kinds, the value of m_iKind.
    enum Kind : int {
        kNone = 0,
        kAccessory,
        kActuator,
        kSSelBCv,
        kSSelBv,
        kSSelCv,
        kSSelDpC,
        kSSelPICv,
        kHub,
        kSSelRadSet,
        kSSelAirVentSeparator,
        kSSelPMaint,
        kSSelDpCBCV,
        kSSelSv,
    };
    static constexpr int kMaxReference = 38;
    static constexpr int kMaxRemark = 148;
    static constexpr int kMaxGlossaryName = 38;
    static constexpr int kMaxQuantity = 50000;
    // Runs once the dialog is shown (and after each DoModal's show): drives the real widgets.
    using ShownHook = std::function<void(CDlgConfSel&)>;

    explicit CDlgConfSel(QWidget* parent = nullptr);
    ~CDlgConfSel() override;

    // Attach operations: store the pointer in the kind's slot; a non-null one also takes the
    // databases and sets the kind. A null pointer leaves the kind as it was.
    void SetAccessory(CDS_Accessory* record);
    void SetActuator(CDS_Actuator* record);
    void SetSSelBCv(CDS_SSelBCv* record);
    void SetSSelBv(CDS_SSelBv* record);
    void SetSSelCv(CDS_SSelCv* record);
    void SetSSelDpC(CDS_SSelDpC* record);
    void SetSSelPICv(CDS_SSelPICv* record);
    void SetHub(CDS_HmHub* record);
    void SetSSelRadSet(CDS_SSelRadSet* record);
    void SetSSelAirVentSeparator(CDS_SSelAirVentSeparator* record);
    void SetSSelPMaint(CDS_SSelPMaint* record);
    void SetSSelDpCBCV(CDS_SSelDpCBCV* record);
    void SetSSelSv(CDS_SSelSv* record);
    // Any stored selection by its class, most derived first; a hub or another class is ignored.
    void SetSelection(CData* record);

    int GetKind() const { return m_iKind; }
    CDS_SSelBv* GetSSelBv() const { return m_pSSelBv; }
    // The attached record, null for none.
    CData* GetRecord() const;

    // OnInitDialog, then the modal loop; IDOK or IDCANCEL.
    int DoModal();
    bool OnInitDialog();

    // The glossary combo refilled from "GLOSSARY_TAB"; clearRemark empties the remark; a name
    // matched exactly is selected and its text goes into the remark.
    void FillGlossaryCombo(bool clearRemark, const QString& selectName);
    void OnCbnSelChangeGlossary();
    void OnCbnEditChangeGlossary();
    void OnEnChangeRemark();
    // Stores the typed name with the remark as a new entry (messages 21558, 21559 refuse it).
    void OnBnClickedAddGlossary();
    // Asks 21550, then deletes the selected entry (none selected: nothing).
    void OnBnClickedDeleteGlossary();
    // Empty: 1; not a number or negative: 21468 and 1; above 50000: 21468 and 50000.
    void OnEnChangeQuantity();
    // Writes the information (and stores a hub), marks the project modified, ends with IDOK.
    void OnOK();
    // The references, max(1, quantity) and remark from / into the information; null: nothing.
    void ReadSelectedInfos(const CSelectedInfos* infos);
    void WriteSelectedInfos(CSelectedInfos* infos);
    // The glossary entry with exactly this text is selected (its text in the remark); else the
    // remark takes the text.
    void SelectGlossaryByText(const QString& text);

    // The summary: rows, picture, pre-filling of the fields (dlgconfsel_summary.cpp).
    void FillSummary();

    // The picture post-processing of a catalogue picture for a frame of the client size: with
    // type code 1 the top-left colour becomes the button face and the picture turns by -90
    // degrees unless the orientation code is 2; then it is shrunk (never enlarged) to fit the
    // frame less 3 pixels on each side. A null image stays null.
    static QImage FitProductPicture(const QImage& picture, int typeCode, int orientation, const QSize& frame,
                                    const QColor& buttonFace);

    int GetQuantity() const { return m_iQuantity; }
    bool IsGlossaryNameTyped() const { return m_bGlossaryNameTyped; }
    const QString& GetHubComments() const { return m_strHubComments; }
    // The picture shown (null when the frame is empty).
    const QImage& GetPicture() const { return m_Picture; }

    CExtListCtrl* GetpList() const { return m_pList; }
    QLabel* GetpPicture() const { return m_pPictureFrame; }
    QLineEdit* GetpEditRef1() const { return m_pEditRef1; }
    QLineEdit* GetpEditRef2() const { return m_pEditRef2; }
    QLineEdit* GetpEditQuantity() const { return m_pEditQuantity; }
    CNumEdit* GetpEditPrice() const { return m_pEditPrice; }
    QLabel* GetpStaticPrice() const { return m_pStaticPrice; }
    QLabel* GetpStaticCurrency() const { return m_pStaticCurrency; }
    QPlainTextEdit* GetpEditRemark() const { return m_pEditRemark; }
    CExtComboBox* GetpComboGlossary() const { return m_pComboGlossary; }
    QToolButton* GetpButtonAddGlossary() const { return m_pButtonAdd; }
    QToolButton* GetpButtonDelGlossary() const { return m_pButtonDelete; }
    QPushButton* GetpButtonOK() const { return m_pButtonOK; }
    QPushButton* GetpButtonCancel() const { return m_pButtonCancel; }

    static ShownHook SetShownHook(ShownHook hook);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void BuildControls();
    void BuildInfoGroup();
    void BuildRemarkGroup();
    void ConnectControls();
    void AttachDatabases();
    // The project's currency text, else "EUR".
    QString CurrencyText() const;
    // The edit rewritten with the value, its text selected.
    void RewriteQuantity(int value);
    // The glossary entry of the exact name (or text), null when none.
    CData* FindGlossaryByName(const QString& name) const;
    CData* FindGlossaryByText(const QString& text) const;
    CDataBase* GlossaryTable() const;
    void StoreHub();
    // Message box with "%1" filled.
    int MessageWithArg(int textId, const QString& arg, int type) const;

    // ---- Summary (dlgconfsel_summary.cpp) ----
    void FillKindRows();
    void FillAccessorySummary();
    void FillActuatorSummary();
    void FillValveSummary(CDS_SSel* record, int accessoryTitle);
    void FillDpCSummary();
    void FillCtrlValveSummary(CSelectedInfos* infos, CDS_SSelCtrl* record);
    void FillRadSetSummary(CSelectedInfos* infos, CDS_SSelRadSet* record);
    void FillAirVentSeparatorSummary(CSelectedInfos* infos, CDS_SSel* record);
    void FillPMaintSummary(CSelectedInfos* infos, CDS_SSelPMaint* record);
    void FillHubSummary();
    // The comments of the hub's valve products, each once, into m_strHubComments.
    void CollectHubComments();
    // The valve block of a control-valve summary, with its accessories; the last row.
    int AddCtrlValveRows(const CDB_ControlValve* valve, CDS_SSelCtrl* record);
    int AddCtrlActuatorAccessoryRows(int row, CAccessoryList& list);
    // The pressure-maintenance blocks; each appends its product's comment to the comments and
    // returns the last row written.
    int AddDromelRows(CDS_SSelPMaint* record, QString& comments);
    int AddWaterMakeUpRows(CDS_SSelPMaint* record, QString& comments);
    int AddDegasserRows(CDS_SSelPMaint* record, QString& comments);
    int AddRefillRows(CDS_SSelPMaint* record, QString& comments);
    int AddVesselRows(const CDB_Vessel* vessel, CDS_SSelPMaint* record, QString& comments, bool buffer,
                      bool withAccessories);
    // A unit's title, name, PS, power and supply rows and its count; the title only when above 0.
    int AddUnitRows(const CDB_Product* unit, int titleId, int count, QString& comments);
    // The rows of the vessels and units that follow a control unit.
    void AddUnitFollowUp(CDS_SSelPMaint* record, QString& comments);
    int AddProductDetailRows(const CDB_Product* product);
    // A product's block: its title (bold), name, detail rows, then its accessories under their
    // title after a blank row.
    int AddProductBlock(const QString& title, const CDB_Product* product, int accessoryTitleId, CAccessoryList& list);
    int AddAccessoryRows(int row, int titleId, CAccessoryList& list, int category, bool blankFirst);
    int AddActuatorRows(const CDB_Actuator* actuator, const CDB_Product* valve);
    int AddRow(const QString& text, bool bold = false);
    int AddLabelRow(int labelId, const QString& value, const QString& separator = QStringLiteral(" : "));
    // The empty stored remark becomes the non-empty comments joined by "\r\n".
    void DefaultRemark(CSelectedInfos* infos, const QStringList& comments);
    void FitColumn();
    void SetProductPicture(const CDB_Product* product);
    void SetHubPicture();
    // The installation scheme of a Dp-controller selection with its controller and measuring
    // valve, as the information window draws it; false when it cannot be drawn.
    bool SetDpCSchemePicture();
    const CDB_Product* MainProduct() const;

    CDS_Accessory* m_pAccessory = nullptr;
    CDS_Actuator* m_pActuator = nullptr;
    CDS_SSelBCv* m_pSSelBCv = nullptr;
    CDS_SSelBv* m_pSSelBv = nullptr;
    CDS_SSelCv* m_pSSelCv = nullptr;
    CDS_SSelDpC* m_pSSelDpC = nullptr;
    CDS_SSelPICv* m_pSSelPICv = nullptr;
    CDS_HmHub* m_pHub = nullptr;
    CDS_SSelRadSet* m_pSSelRadSet = nullptr;
    CDS_SSelAirVentSeparator* m_pSSelAirVentSeparator = nullptr;
    CDS_SSelPMaint* m_pSSelPMaint = nullptr;
    CDS_SSelDpCBCV* m_pSSelDpCBCV = nullptr;
    CDS_SSelSv* m_pSSelSv = nullptr;
    int m_iKind = kNone;
    CDataBase* m_pProductDB = nullptr;
    CDataBase* m_pProjectDB = nullptr;
    CDataBase* m_pUserDB = nullptr;
    int m_iQuantity = 1;
    bool m_bGlossaryNameTyped = false;
    // Set while the dialog rewrites a field itself: its change handler stays quiet.
    bool m_bRewriting = false;
    // The hub price is stored only when the user edited the visible field.
    bool m_bPriceEdited = false;
    QString m_strHubComments;
    QImage m_Picture;

    CExtListCtrl* m_pList = nullptr;
    QLabel* m_pPictureFrame = nullptr;
    CXGroupBox* m_pGroupInfo = nullptr;
    QLabel* m_pStaticRef1 = nullptr;
    QLabel* m_pStaticRef2 = nullptr;
    QLabel* m_pStaticQuantity = nullptr;
    QLineEdit* m_pEditRef1 = nullptr;
    QLineEdit* m_pEditRef2 = nullptr;
    QLineEdit* m_pEditQuantity = nullptr;
    QLabel* m_pStaticPrice = nullptr;
    CNumEdit* m_pEditPrice = nullptr;
    QLabel* m_pStaticCurrency = nullptr;
    CXGroupBox* m_pGroupRemark = nullptr;
    QPlainTextEdit* m_pEditRemark = nullptr;
    QLabel* m_pStaticGlossary = nullptr;
    CExtComboBox* m_pComboGlossary = nullptr;
    QToolButton* m_pButtonAdd = nullptr;
    QToolButton* m_pButtonDelete = nullptr;
    QPushButton* m_pButtonOK = nullptr;
    QPushButton* m_pButtonCancel = nullptr;
};

// Installs the hook that drives every shown confirmation while it lives.
class CScopedConfSelShown {
public:
    explicit CScopedConfSelShown(CDlgConfSel::ShownHook hook)
        : m_Previous(CDlgConfSel::SetShownHook(std::move(hook)))
    {
    }
    ~CScopedConfSelShown() { CDlgConfSel::SetShownHook(std::move(m_Previous)); }
    CScopedConfSelShown(const CScopedConfSelShown&) = delete;
    CScopedConfSelShown& operator=(const CScopedConfSelShown&) = delete;

private:
    CDlgConfSel::ShownHook m_Previous;
};
