#pragma once

// What the points window needs to show the report of its points, once it has cleaned, sorted
// and numbered them. Here and not in output/ui: the export window is above the points window,
// and includes go downward only.
class EksportRaportu {
public:
    virtual ~EksportRaportu() = default;

    // Shows the report of the document's points; QDialog::Accepted once it was written,
    // QDialog::Rejected when the window was closed without it or the report could not be built.
    virtual int PokazEksport() = 0;
};
