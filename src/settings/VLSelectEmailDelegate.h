#pragma once

#include <QtGlobal>

class QObject;

// The e-mail page hears which row of one of its address tables is chosen.
class VLSelectEmailDelegate
{
public:
    virtual ~VLSelectEmailDelegate() = default;
    // `row` is the table's row, -1 for none.
    virtual void selectedRowWithViewController(QObject *controller, qint64 row) = 0;
};
