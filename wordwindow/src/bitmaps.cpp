/*
 * Loads a numbered bitmap from the Qt resources, such as :/pelmo/bitmaps/103.xpm.
 */
#include "bitmaps.h"

#include <QString>

namespace pelmo {

QImage loadBitmap(BitmapId id) { return QImage(QStringLiteral(":/pelmo/bitmaps/%1.xpm").arg(int(id))); }

}  // namespace pelmo
