#pragma once
// CDlgWizard: the base of a wizard's panels. A panel is a child dialog of its frame
// (CWizardManager) that the frame creates when it first shows it; through the virtual operations
// below it says whether the user may go on, go back, finish or close, which buttons show and
// what they read, and how it lays out its own controls. Enter closes no panel and a panel never
// ends itself: its Cancel button only asks the frame to close.
//
// Invariant: the frame pointer is set by Create and never changes; the active flag is true
// from OnActivated until the panel is left by Cancel, Finish or Escape. GUI thread only.

#include "ui/dialogext.h"

#include <QSize>

class CExtEdit;
class CWizardManager;
class QKeyEvent;
class QRect;

class CDlgWizard : public CDialogExt {
    Q_OBJECT
public:
    // The information text at the top of a panel, when the panel has one.
    enum : int { IDC_INFO = 1031 };
    // Button flags of GetButtons: automatic (the others ignored), Finish, Next, Back.
    enum : int { WIZ_AUTO = 1, WIZ_FINISH = 2, WIZ_NEXT = 4, WIZ_BACK = 8 };

    CDlgWizard(int dialogId, QWidget* parent = nullptr);
    ~CDlgWizard() override;

    // The frame whose child the panel is; null before Create.
    CWizardManager* GetWizardManager() const;
    bool IsActive() const { return m_bActive; }

    // Stores the frame and builds the panel as its child (OnInitDialog); false when it cannot.
    virtual bool Create(CWizardManager* frame);
    // Non-zero allows closing the frame (close box, the panel's Cancel); clears the active flag.
    virtual int OnCancelPanel();
    // 1 goes on, anything else keeps the panel.
    virtual int OnNext() { return 1; }
    // 1 goes back, anything else keeps the panel.
    virtual int OnBack() { return 1; }
    // Non-zero lets Finish end the wizard; clears the active flag.
    virtual int OnFinish();
    // First showing, after the panel was created and placed; false skips the panel.
    virtual bool OnFirstActivate() { return OnActivate(); }
    // Every later showing; false skips the panel.
    virtual bool OnActivate() { return true; }
    // After the panel was reached by navigation, and once when the frame opens; sets active.
    virtual bool OnActivated();
    // True lets Escape close the frame; clears the active flag.
    virtual bool OnEscape();
    // Another panel replaces this one, or the frame is about to end.
    virtual void OnLeave() {}
    // WIZ_* flags, asked each time the panel is shown.
    virtual int GetButtons() { return WIZ_AUTO; }
    // Text ids of the three buttons: "Finish", "Next >>", "<< Back".
    virtual int GetFinishTextID() { return 22069; }
    virtual int GetNextTextID() { return 22071; }
    virtual int GetBackTextID() { return 22072; }
    // After the frame resized the panel; the rectangle is (0, 0, width, height) of the panel.
    virtual void Resize(const QRect& client) { (void)client; }
    // The frame's minimum and maximum size while the panel is on show (an empty maximum: none).
    virtual void GetMinMaxInfo(QSize& minimum, QSize& maximum) = 0;

    // Finds control 1031 and makes it read as text (no clicks, no cursor of its own).
    bool OnInitDialog() override;
    // Closes the frame as its close box does, only when the panel's own Cancel control
    // (IDCANCEL) has the focus and OnCancelPanel allows it; otherwise nothing.
    virtual void OnCancel();
    CExtEdit* GetInfoEdit() const { return m_pInfo; }

public slots:
    // Enter closes nothing; a panel's cancel command goes to OnCancel.
    void accept() override {}
    void reject() override { OnCancel(); }

protected:
    void keyPressEvent(QKeyEvent* e) override;

    bool m_bActive = false;

private:
    CWizardManager* m_pFrame = nullptr;
    CExtEdit* m_pInfo = nullptr;
};
