#pragma once
// What the Qt Test window programs share: finding a control by its name, acting on the
// next modal window once it shows, and telling whether a canvas holds a drawing.
#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace exo::test {

template <typename T = QWidget> T* Child(QWidget* window, const char* name) {
    T* child = window->findChild<T*>(QString::fromLatin1(name));
    if (!child)
        qFatal("no control %s", name);
    return child;
}

// Pixels of a canvas, sampled every third one across and down, that are not the black
// background.
inline int DrawnPixels(const QImage& image) {
    int drawn = 0;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            drawn += (image.pixel(x, y) & 0xFFFFFF) != 0;
    return drawn;
}

// Runs `act` on the next modal window once it is shown.
inline void WhenModal(std::function<void(QWidget*)> act) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act(modal);
    });
    poll->start();
}

// Answers the message boxes that show while it lives, in turn: the n-th with the button
// captioned buttons[n], or "OK" past the end of the list. What each box showed is kept; a
// box without the button is closed with the caption noted in its text.
class MessageAnswerer {
  public:
    explicit MessageAnswerer(QStringList buttons = {}) : buttons_(std::move(buttons)) {
        poll_.setInterval(5);
        QObject::connect(&poll_, &QTimer::timeout, [this] { answer(); });
        poll_.start();
    }
    QStringList texts;
    QStringList captions;
    QList<QMessageBox::Icon> icons;

  private:
    void answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        const QString button =
            texts.size() < buttons_.size() ? buttons_.at(texts.size()) : QStringLiteral("OK");
        texts << box->text();
        captions << box->windowTitle();
        icons << box->icon();
        for (QAbstractButton* candidate : box->buttons()) {
            if (candidate->text() == button) {
                candidate->click();
                return;
            }
        }
        texts.last() += QStringLiteral(" (no button ") + button + ')';
        box->done(0);
    }

    QStringList buttons_;
    QTimer poll_;
};

// The first message box an action opened: its text and caption, and whether one came.
struct Answer {
    QString text;
    QString caption;
    bool came = false;
};

// Runs `action`; the first message box it opens is answered with the button `button`.
inline Answer Answered(const std::function<void()>& action, const QString& button = "OK") {
    MessageAnswerer answerer({button});
    action();
    Answer answer;
    if (!answerer.texts.isEmpty()) {
        answer.came = true;
        answer.text = answerer.texts.front();
        answer.caption = answerer.captions.front();
    }
    return answer;
}

} // namespace exo::test
