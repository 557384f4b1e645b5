#include "VLActionRows.h"

QList<VLActionRow> referenceActionRows()
{
    return {};
}
