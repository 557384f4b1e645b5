#pragma once

#include <QByteArray>
#include <QString>

// The temporary home folder this test program runs in, and the HOME it was started with.
QString vlFreshHomePath();
QByteArray vlHomeBeforeTests();
