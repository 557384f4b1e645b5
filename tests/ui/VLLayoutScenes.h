// The scenes of the layout and accessibility checks: every window and page of the client,
// opened with long fixture data the way a person reaches it. A new window joins scenes().
#pragma once

#include "VLSimFixture.h"

#include "home/shell/VLHomeWindowController.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace VLLayoutScenes {

struct Context
{
    VLSimFixture *sim = nullptr;
    std::unique_ptr<VLHomeWindowController> home;
    std::vector<std::unique_ptr<QObject>> owned;
    std::unique_ptr<QWidget> ownedWidget;
    // Test doubles the scene installs (file panels), held while it is shown.
    std::vector<std::shared_ptr<void>> doubles;
    QSize size;

    VLHomeWindowController *openHome(qint32 pageType);
};

struct Scene
{
    QString name;
    // Shown in the home window, which the two sizes are about.
    bool home = true;
    std::function<QWidget *(Context &)> open;
};

const QList<Scene> &scenes();

// Registers the pages the home window hosts (once per program).
void registerPages();
// Signs the demo account in and seeds the simulator with the scenes' long data.
void prepare(VLSimFixture &sim);

// The scene as the screen shows it: a window alone as it is; a translucent one, or one with
// pop-ups open, over a plain desktop, each window at its place.
QImage picture(const QList<QWidget *> &windows);

QString languageName(qint64 language);

} // namespace VLLayoutScenes
