#include "VLActionRows.h"

QList<VLActionRow> accountActionRows()
{
    return {};
}
