/*
 * Composes names for storage and counts their code points, so a surrogate pair adds one to the
 * length, not two.
 */
#include "common/NameRules.h"

QString NameRules::stored(const QString& name)
{
    return name.normalized(QString::NormalizationForm_C);
}

int NameRules::length(const QString& name)
{
    int n = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}
