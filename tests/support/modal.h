#pragma once
// Driving modal windows from a test: a modal window runs its own event loop,
// so the test hands the steps it takes in it to that loop beforehand.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

#include <gtest/gtest.h>

namespace TestSupport {

// Runs `f` on the modal window of type T as soon as the event loop turns
// (the window has just been opened modally); `seen` is set when it ran.
template <class T>
void WhenShown(std::function<void(T&)> f, bool* seen = nullptr)
{
    QTimer::singleShot(0, [f, seen] {
        T* w = dynamic_cast<T*>(QApplication::activeModalWidget());
        ASSERT_TRUE(w) << "the expected modal window is not showing";
        if (seen)
            *seen = true;
        f(*w);
    });
}

// As WhenShown, then closes the window (for windows without an OK of their
// own that the steps press).
template <class T>
void WhenShownThenClose(std::function<void(T&)> f, bool* seen = nullptr)
{
    WhenShown<T>(
        [f](T& w) {
            f(w);
            w.close();
        },
        seen);
}

// Runs `f` on the modal window of type T once it is visible, checking every
// 10 ms (for windows opened after some work of their own).
template <class T>
void WhenModal(std::function<void(T&)> f)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, f] {
        if (auto* w = dynamic_cast<T*>(QApplication::activeModalWidget())) {
            if (!w->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            f(*w);
        }
    });
    timer->start();
}

}  // namespace TestSupport
