#pragma once

#include <QtGlobal>

class VLSelectTabController;

// The host of a pager: it loads the pages the pager asks for.
class VLSelectTabControllerDelegate
{
public:
    virtual ~VLSelectTabControllerDelegate() = default;
    // A page was chosen; the size is the page-size box's.
    virtual void getProjectWith(VLSelectTabController *controller, qint64 page, qint64 pageSize) = 0;
    // The page-size box closed with a size chosen, also the one already shown.
    virtual void onSelectNewPageSizeWith(VLSelectTabController *controller, qint64 page, qint64 pageSize) = 0;
};
