#include "widgets/pages.h"

#include "widgets/kineticscroll.h"

#include <QHash>
#include <QScrollArea>
#include <QStackedWidget>

namespace widgets {

void sizeToShownPage(QStackedWidget* pages) {
    // A stack leaves a page's height out of its own when the page's vertical policy is Ignored; each
    // page keeps its own policy while it shows, and its width always counts.
    QHash<QWidget*, QSizePolicy> own;
    for (int i = 0; i < pages->count(); ++i)
        own.insert(pages->widget(i), pages->widget(i)->sizePolicy());
    const auto follow = [pages, own](int shown) {
        for (int i = 0; i < pages->count(); ++i) {
            QWidget* page = pages->widget(i);
            QSizePolicy policy = own.value(page, page->sizePolicy());
            if (i != shown)
                policy.setVerticalPolicy(QSizePolicy::Ignored);
            page->setSizePolicy(policy);
        }
        pages->updateGeometry();
    };
    QObject::connect(pages, &QStackedWidget::currentChanged, pages, follow);
    follow(pages->currentIndex());
}

QScrollArea* scrollingPage(QWidget* page, const QString& name) {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(name);
    // The keyboard goes to the page's controls; the area follows the one that has it.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(page);
    scrollKinetically(scroll);
    return scroll;
}

} // namespace widgets
