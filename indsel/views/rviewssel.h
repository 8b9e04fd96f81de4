#pragma once
// What a selection dialog uses of its kind's result view: the view's notifications to the dialog
// (INotificationHandler) and the calls the dialog makes (reset, registration, focus from the
// dialog). The result views of each kind derive from it.
//
// Invariant: a handler is listed at most once per event bit; handlers are not owned and
// unregister themselves before they go. GUI thread only.

#include <QWidget>

#include <map>
#include <vector>

class CRViewSSelSS : public QWidget {
    Q_OBJECT
public:
    // The only event bit in use.
    enum : int { EventSelection = 1 };

    // What the view tells the dialog that registered with it, in this order.
    class INotificationHandler {
    public:
        virtual ~INotificationHandler() = default;
        // The view's own Select command.
        virtual void OnRViewSSelSelectProduct() = 0;
        // A product row was selected (true) or unselected.
        virtual void OnRViewSSelSelectionChanged(bool selected) = 0;
        // The focus leaves the view by TAB towards the dialog (backward with SHIFT).
        virtual void OnRViewSSelLostFocusWithTabKey(bool backward) = 0;
        // A key went to the view.
        virtual void OnRViewSSelKeyboardEvent(int key) = 0;
    };

    explicit CRViewSSelSS(QWidget* parent = nullptr);
    ~CRViewSSelSS() override;

    // Drops the shown suggestions and empties the view.
    virtual void Reset() = 0;
    // The view shows no sheet.
    virtual bool IsEmpty() const = 0;
    // The first focusable cell of the first sheet (forward) or of the last one gets the focus.
    virtual void SetFocusFromDialog(bool forward) = 0;

    // Adds the handler to the list of each event bit of the mask, once.
    void RegisterNotificationHandler(INotificationHandler* handler, int mask);
    // Removes the handler from every list.
    void UnregisterNotificationHandler(INotificationHandler* handler);
    // The handlers of an event bit, in registration order.
    std::vector<INotificationHandler*> GetNotificationHandlers(int event) const;

private:
    std::map<int, std::vector<INotificationHandler*>> m_Handlers;
};
