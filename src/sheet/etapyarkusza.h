#pragma once

#include <QImage>
#include <QMargins>
#include <QSize>

class Dokument;

// The sheet's stages on the document: 0 live map, 1 locked capture with the crop frame, 2 cropped
// sheet. Each transition changes the document once (one arkuszZmieniony), so the view that
// follows the document never sees half of a change. A transition that does not apply to the
// current stage changes nothing and returns false.

// Lock: a capture starts. Stage 1 at once, the picture not yet there; only from stage 0 with no
// capture under way.
bool ZacznijZrzut(Dokument &d);

// The capture arrived. The picture is brought to `logiczny`, the size of the browser area in
// logical pixels, so that the map-scale table holds on a screen scaled above 100 %; the frame
// lies on it with a black outline; stage 1, the document changed. The sheet's reference pixel is
// the capture's centre, its projection the one the settings choose for the map's template. An empty
// capture goes back to stage 0 (returns false) so the user can lock again.
bool Zablokuj(Dokument &d, const QImage &zrzut, QSize logiczny);

// Crop: the picture under the frame cut by the margins, with a black outline, becomes the sheet;
// stage 2, the document changed. The reference pixel moves by the left and top margins, so that it
// stays on the site. False in any other stage and when the margins leave no picture.
bool Przytnij(Dokument &d, const QMargins &marginesy);

// Unlock: back to the live map; the picture and the points stay, the document changed. False at
// stage 0 or while a capture is under way.
bool Odblokuj(Dokument &d);

// The margins the frame is laid out with in stage 1: the stored ones checked against the picture
// under the frame (see MarginesyUkladu). The stored margins at other stages come back as they are.
QMargins MarginesyRamki(const Dokument &d, const QMargins &zapisane);
