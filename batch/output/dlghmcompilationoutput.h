#pragma once
// The tools pane's "Hydronic calculation output": one grid row per message of the network check
// and computation (icon, module, text, a second short text), three toggles that count the
// errors, warnings and infos and hide (released) or show (pressed) their kind, and "Clear".
// A double click selects the row's module in the project tree and in the network sheet.
//
// Invariant: output 1 and its grid exist once OnInitDialog succeeded. A row holds its module's
// ID, never its address: column 5 keeps a 1-based index into m_ModuleIds (0 = no module), and a
// double click resolves the ID in the project afresh, so a deleted module is simply not found.
// Counts follow the rows the grid wrote, shown or hidden; a kind outside 1..3 counts nothing.
// Writers reach the output through CHMInterface, or through the project's sink (GetSink), which
// the tools pane installs when it makes the output. GUI thread only.

#include "batch/output/dlgoutputinterface.h"
#include "project/hmoutput.h"

#include <QHash>
#include <QStringList>

class CHydroModBase;

class CDlgHMCompilationOutput : public CDlgOutput {
    Q_OBJECT
public:
    static constexpr int kOutputIndex = 1;
    // Message kinds; also the ids of their toggles and the keys of their filters.
    enum : int { MK_ERROR = 1, MK_WARNING = 2, MK_INFO = 3, MK_TITLE = 4 };
    static constexpr int kClearButton = 4;
    // Grid columns.
    enum : qint32 { COL_ICON = 1, COL_MODULE = 2, COL_TEXT = 3, COL_SECOND = 4, COL_MODULE_REF = 5 };

    // The bitmap of a kind's icon: 0 (none) for the title and unknown kinds.
    static qint32 KindBitmap(int kind);

    // The cells of one message row.
    class CHMMessage : public DlgOutputHelper::CMessageBase {
    public:
        explicit CHMMessage(CDlgHMCompilationOutput* output) : m_pOutput(output) {}
        // Cells, kind and output of the other (a CHMMessage); nothing without one.
        void Copy(const DlgOutputHelper::CMessageBase* other) override;
        // Empties the cells and forgets the kind.
        void Reset();

        void SetKind(int kind);
        // Column 2 the module's name, column 5 its reference; nothing without a module.
        void SetModule(CHydroModBase* module);
        void SetText(const QString& text);
        void SetTextById(int textId);
        void SetSecondText(const QString& text);
        void SetSecondTextById(int textId);
        // Replaces "%1" to "%3" in a non-empty column 3; an empty text removes its placeholder.
        void FormatText(const QString& t1, const QString& t2, const QString& t3);
        // SetText, SetKind, SetModule, SetSecondText, FormatText, in that order.
        void Set(const QString& text, int kind, CHydroModBase* module, const QString& second, const QString& t1,
                 const QString& t2, const QString& t3);
        void SetById(int textId, int kind, CHydroModBase* module, const QString& second, const QString& t1,
                     const QString& t2, const QString& t3);

        int m_iKind = -1;
        CDlgHMCompilationOutput* m_pOutput;
    };

    // The writers' facade; binds to the main frame's calculation output.
    class CHMInterface : public CDlgOutput::CBaseInterface {
    public:
        CHMInterface() { Init(); }
        bool Init() override;
        // The message cleared, filled (SetById) and handed to the output; false when unbound or
        // the row was not written.
        bool AddMessage(int textId, int kind, CHydroModBase* module, const QString& second = {},
                        const QString& t1 = {}, const QString& t2 = {}, const QString& t3 = {}, int index = -1);

    private:
        CDlgHMCompilationOutput* m_pHMOutput = nullptr;
        std::unique_ptr<CHMMessage> m_pMessage;
    };

    explicit CDlgHMCompilationOutput(QWidget* parent = nullptr);
    ~CDlgHMCompilationOutput() override;

    bool OnInitDialog() override;
    // The base's; then the counts are 0, the module list empty and the toggles say so.
    bool ClearData(bool all, int index) override;
    // Appends the message's row (a title spans columns 2..4); true when the grid wrote it.
    bool AddMessageRow(CHMMessage* message, int index);
    void UpdateCountButtons();
    int Count(int kind) const;
    void OnButtonClicked(int ctrlId, int state) override;
    void OnCellDoubleClick(int outputId, int columnId, int row, int x, int y, const ParamCells& params) override;

    // The reference column 5 keeps for a module (registered on first asking).
    qint32 ModuleRef(const CHydroModBase* module);
    // The module of a reference, looked up in the project; null when none or gone.
    CHydroModBase* ModuleOfRef(qint32 ref) const;
    // The project's view of this output.
    CHMOutputSink* GetSink() { return &m_Sink; }

protected:
    void OnOutputCreated(int index, CDlgOutputSpreadContainer* container) override;

private:
    class CSink : public CHMOutputSink {
    public:
        explicit CSink(CDlgHMCompilationOutput* output) : m_pOutput(output), m_Message(output) {}
        void ClearData() override;
        void BlockOutput() override;
        void ReleaseOutput() override;
        bool AddMessage(int textId, int kind, CHydroModBase* pHM, const QStringList& texts) override;

    private:
        CDlgHMCompilationOutput* m_pOutput;
        CHMMessage m_Message;
    };

    void DefineColumns(CDlgOutputSpreadContainer* container);
    void CreateFilters();

    DlgOutputHelper::CFilterList m_FilterList;
    std::map<qint16, qint32> m_mapCounts;
    QStringList m_ModuleIds;
    QHash<QString, qint32> m_ModuleRefs;
    CSink m_Sink;
};
