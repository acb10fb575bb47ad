#pragma once

#include <QWidget>
#include <functional>

class ModelPunktow;
class ModelWynikow;
class QLabel;
class QTimer;
class SiatkaPunktow;
class TabelaLimitow;

// The points window's tab "Wyniki pomiarów": the results grid beside each point, the limits it
// judges them by (or why there are none), the conclusion over all points, and why the last edit
// was refused.
class PanelWynikow : public QWidget {
    Q_OBJECT
public:
    // `czestotliwosc`: the settings' frequency for a point's first result.
    PanelWynikow(ModelPunktow &punkty, const TabelaLimitow &limity, const QString &bladLimitow,
                 std::function<QString()> czestotliwosc, QWidget *parent = nullptr);

    SiatkaPunktow *siatka() const { return m_siatka; }
    ModelWynikow *model() const { return m_model; }

private:
    void odswiezWniosek();

    ModelPunktow &m_punkty;
    const TabelaLimitow &m_limity;
    ModelWynikow *m_model = nullptr;
    SiatkaPunktow *m_siatka = nullptr;
    QLabel *m_wniosek = nullptr;
    QLabel *m_uwaga = nullptr;
    QTimer *m_odswiez = nullptr;
};
