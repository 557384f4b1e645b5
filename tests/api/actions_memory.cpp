#include "VLActionRows.h"

QList<VLActionRow> memoryActionRows()
{
    return {};
}
