#pragma once

struct TPunkt;

// What the points window needs to edit a manual point: it knows no dialog, so that its tests can
// hand it a stand-in.
class EdytorPunktuRecznego {
public:
    virtual ~EdytorPunktuRecznego() = default;

    // Lets the user edit `punkt`; true when the edit was accepted. On false `punkt` is no
    // answer: the caller keeps what it had.
    virtual bool EdytujPunktReczny(TPunkt &punkt) = 0;
};
