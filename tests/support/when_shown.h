// Answering the dialogs, message boxes and menus that the code under test brings up and waits in
// (QDialog::exec, QMenu::exec), as a user would. Needs a QApplication.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <functional>
#include <utility>

namespace revo::testing {

// Calls `answer` with the first window of type W that is shown while this object lives, once
// it is ready for the user: on the screen and, unless it is a popup menu, the active window, so
// that whatever it does when it first gets the keyboard (put the focus somewhere, keep a typed
// name) is over. The answer happens inside the waiting call (exec) that shows W, and it acts
// through W's own functions and widgets (setText, click, accept), which do the same whatever
// has the focus and however soon they come.
template <class W>
class WhenShown : public QObject {
  public:
    explicit WhenShown(std::function<void(W*)> answer) : answer_(std::move(answer)) {
        QApplication::instance()->installEventFilter(this);
    }
    ~WhenShown() override { QApplication::instance()->removeEventFilter(this); }
    WhenShown(const WhenShown&) = delete;
    WhenShown& operator=(const WhenShown&) = delete;

    // Whether a W was shown and answered.
    bool answered() const { return answered_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || seen_) return false;
        auto* shown = qobject_cast<W*>(watched);
        if (!shown || !shown->isWindow()) return false;
        seen_ = true;
        // Once the call that shows it waits for the user.
        QMetaObject::invokeMethod(
            this, [this, w = QPointer<W>(shown)] { answerWhenReady(w); }, Qt::QueuedConnection);
        return false;
    }

  private:
    void answerWhenReady(const QPointer<W>& w) {
        if (!w) return;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.data())) << "not on the screen";
        if (w && w->windowType() != Qt::Popup) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(w.data())) << "not the active window";
        }
        if (!w) return;
        answered_ = true;
        answer_(w.data());
    }

    std::function<void(W*)> answer_;
    bool seen_ = false;
    bool answered_ = false;
};

}  // namespace revo::testing
