#include "VLActionRows.h"

QList<VLActionRow> projectActionRows()
{
    return {};
}
