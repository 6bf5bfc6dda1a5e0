#pragma once
// The library's bitmap resources, by their numbers: 101 the toolbar strip, 103 and 105 the
// speaker (can speak, cannot), 104 and 106 the look-up book (normal, hover).
#include <QImage>

namespace pelmo {

enum BitmapId { ToolbarStripBitmap = 101, SpeakerBitmap = 103, BookBitmap = 104, MuteSpeakerBitmap = 105,
                HoverBookBitmap = 106 };

QImage loadBitmap(BitmapId id);

}  // namespace pelmo
