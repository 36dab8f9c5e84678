#include "widgets/LanguageMenu.h"

#include "appcore/Settings.h"

#include <QActionGroup>
#include <QEvent>

LanguageMenu::LanguageMenu(QWidget *parent)
    : QMenu(QStringLiteral("Jazyk / Language"), parent)
{
    auto *group = new QActionGroup(this);
    m_czech = group->addAction(QStringLiteral("Čeština"));
    m_english = group->addAction(QStringLiteral("English"));
    for (QAction *action : {m_czech, m_english}) {
        action->setCheckable(true);
        addAction(action);
    }
    connect(m_czech, &QAction::triggered, this, [this] { choose(Language::Czech); });
    connect(m_english, &QAction::triggered, this, [this] { choose(Language::English); });
    tickApplied();
}

QAction *LanguageMenu::languageAction(Language language) const
{
    return language == Language::English ? m_english : m_czech;
}

void LanguageMenu::changeEvent(QEvent *event)
{
    // Another window's menu may have chosen.
    if (event->type() == QEvent::LanguageChange)
        tickApplied();
    QMenu::changeEvent(event);
}

void LanguageMenu::choose(Language language)
{
    Settings().setLanguage(language);
    applyLanguage(language);
}

void LanguageMenu::tickApplied()
{
    languageAction(appliedLanguage())->setChecked(true);
}
