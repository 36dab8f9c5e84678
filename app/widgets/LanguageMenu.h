#pragma once

#include "appcore/Language.h"

#include <QMenu>

// "Jazyk / Language", with each language under its own name: the same words whatever language
// is shown, so that anyone finds the way back. Choosing one applies it to every open window at
// once and remembers it for the next start; the applied one is ticked.
class LanguageMenu : public QMenu {
    Q_OBJECT
public:
    explicit LanguageMenu(QWidget *parent);

    QAction *languageAction(Language language) const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void choose(Language language);
    void tickApplied();

    QAction *m_czech;
    QAction *m_english;
};
