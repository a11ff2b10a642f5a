#pragma once

#include "toolkit/controls.h"

#include <QWidget>

namespace toolkit {

// How a one-pixel bevel looks: lowered is shadow above and left, light
// below and right; raised the other way round.
enum class BevelCut { None, Lowered, Raised };

// A plain area in the form's colour that holds other controls, edged by an
// outer bevel and an inner bevel just inside it.
class Panel : public QWidget, public Control {
    Q_OBJECT
  public:
    explicit Panel(Form *owner);
    void setFocus() { Control::setFocus(); }

    BevelCut outerBevel() const { return m_outer; }
    BevelCut innerBevel() const { return m_inner; }
    void setBevels(BevelCut outer, BevelCut inner);

  protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    BevelCut m_outer = BevelCut::Raised;
    BevelCut m_inner = BevelCut::None;
};

// A one-pixel box frame drawn over whatever lies beneath it.
class Bevel : public QWidget, public Control {
    Q_OBJECT
  public:
    explicit Bevel(Form *owner);
    void setFocus() { Control::setFocus(); }

    BevelCut cut() const { return m_cut; }
    void setCut(BevelCut cut);

  protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    BevelCut m_cut = BevelCut::Lowered;
};

} // namespace toolkit
