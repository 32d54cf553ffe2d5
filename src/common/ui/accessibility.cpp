/*
 * Derives accessible names for controls below a root widget. setAccessibleNamesFromBuddies first
 * maps each buddy to the first label found for it and marks every buddy label as taken. Then, for
 * each control that needsName accepts, it tries the buddy label, a neighbour in the layout holding
 * the control, a neighbour by position when no layout holds it, and finally the tool tip, each
 * passed through spokenText. A label once used joins the taken set, so it names no second control.
 * A dynamic property records each name set here, so later calls replace their own names but keep
 * others.
 */
#include "common/ui/accessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVariant>

namespace common {

namespace {

// Marks a name this helper gave, so a later call may replace it.
constexpr const char* autoNameProperty = "_common_autoAccessibleName";

// Controls whose inner widgets (the edit of a spin box, the scroll arrows of
// a tab bar) are named through the control itself.
bool isCompound(const QWidget* w)
{
    // Each of these types has inner widgets; the type itself is what gets a name.
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractItemView*>(w)
        || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
        || qobject_cast<const QTabBar*>(w) || qobject_cast<const QAbstractSlider*>(w);
}

bool insideCompound(const QWidget* w, const QWidget* root)
{
    // Walks up from the parent and stops at root, so a compound above root does not hide w; the w
    // != root test keeps root itself from ever counting as inside.
    for (const QWidget* p = w->parentWidget(); p && w != root; p = p->parentWidget()) {
        if (isCompound(p))
            return true;
        if (p == root)
            break;
    }
    return false;
}

// Symbols and short abbreviations ("=", "√", "M+", "net", "Σ") say little
// when spoken; the button's hint says what it does.
bool captionSpeaks(const QString& caption) { return caption.size() > 3; }

bool needsName(QWidget* w, const QWidget* root)
{
    // Scroll bars and widgets inside a compound are never named here; their control carries the
    // name.
    if (qobject_cast<QScrollBar*>(w) || insideCompound(w, root))
        return false;
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        const QString caption = spokenText(button->text(), true);
        // A button needs a name only when its caption is empty, or has three characters or fewer
        // and it has a tool tip; "M+" with a tip qualifies, a caption of four or more characters
        // never.
        return caption.isEmpty() || (!captionSpeaks(caption) && !button->toolTip().isEmpty());
    }
    // Of all other widgets only compound controls are named; labels, frames and plain containers
    // are skipped.
    return isCompound(w);
}

QString labelText(const QLabel* label)
{
    // An AutoText label counts as rich only when Qt's heuristic says so; rich text is reduced to
    // plain text before use.
    const bool rich = label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    const QString text = rich ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                              : label->text();
    // QLabel treats '&' as a mnemonic only when it has a buddy.
    return spokenText(text, label->buddy() != nullptr);
}

bool usable(const QLabel* label, const QSet<const QLabel*>& taken)
{
    // A null, hidden or already taken label, or one with no spoken text, can't name a control.
    return label && !label->isHidden() && !taken.contains(label) && !labelText(label).isEmpty();
}

QLabel* labelIn(QLayoutItem* item)
{
    return item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
}

// The layout below `layout` that holds w directly, and w's index in it.
QLayout* layoutHolding(QLayout* layout, QWidget* w, int* index)
{
    if (!layout)
        return nullptr;
    // Depth-first: w directly in this layout, else in each nested layout in item order; index is
    // set only where w is found.
    if (const int i = layout->indexOf(w); i >= 0) {
        *index = i;
        return layout;
    }
    for (int i = 0; i < layout->count(); ++i) {
        if (QLayout* found = layoutHolding(layout->itemAt(i)->layout(), w, index))
            return found;
    }
    return nullptr;
}

QLabel* layoutNeighbour(QWidget* w, const QSet<const QLabel*>& taken)
{
    int index = -1;
    // A control without a parent widget, or whose parent's layout tree doesn't hold it, has no
    // layout neighbour.
    QLayout* layout = w->parentWidget() ? layoutHolding(w->parentWidget()->layout(), w, &index)
                                        : nullptr;
    if (!layout)
        return nullptr;
    QList<QLabel*> candidates;
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        // labelForField may give a widget that is no label; the cast then yields null, which
        // usable rejects.
        candidates << qobject_cast<QLabel*>(form->labelForField(w));
    } else if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row, column, rowSpan, columnSpan;
        // Tries the cell to the left before the cell above, both measured from the control's
        // top-left cell; a control at row 2, column 1 tries (2, 0), then (1, 1).
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        if (column > 0)
            candidates << labelIn(grid->itemAtPosition(row, column - 1));
        if (row > 0)
            candidates << labelIn(grid->itemAtPosition(row - 1, column));
    } else if (qobject_cast<QBoxLayout*>(layout)) {
        // Skip spacing between the label and its control.
        int i = index - 1;
        // In a box layout the only candidate is the nearest earlier item that is no spacer, and
        // only if that item is a label.
        while (i >= 0 && layout->itemAt(i)->spacerItem())
            --i;
        if (i >= 0)
            candidates << labelIn(layout->itemAt(i));
    }
    // The first usable candidate wins, so the order above sets the priority.
    for (QLabel* label : candidates) {
        if (usable(label, taken))
            return label;
    }
    return nullptr;
}

// For controls placed by position: the nearest sibling label that ends to
// the left on the same line, or directly above and overlapping it.
QLabel* placedNeighbour(QWidget* w, const QSet<const QLabel*>& taken)
{
    QWidget* parent = w->parentWidget();
    if (!parent)
        return nullptr;
    // Geometry in parent coordinates, the same frame as the sibling labels' geometry.
    const QRect r = w->geometry();
    QLabel* best = nullptr;
    int bestDistance = 0;
    for (QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (!usable(label, taken))
            continue;
        const QRect l = label->geometry();
        int distance = -1;
        // Left: the label ends left of the control and overlaps it vertically, distance the
        // horizontal gap. Above: it ends above, overlaps horizontally, and the gap is at most the
        // control's height; for a control with top 50 and height 20, a label ending at 35
        // qualifies, one ending at 25 does not.
        if (l.right() < r.left() && l.top() <= r.bottom() && l.bottom() >= r.top())
            distance = r.left() - l.right();
        else if (l.bottom() < r.top() && l.left() <= r.right() && l.right() >= r.left()
                 && r.top() - l.bottom() <= r.height())
            distance = r.top() - l.bottom();
        // The smallest gap wins across both directions; on a tie the label found first in child
        // order stays.
        if (distance >= 0 && (!best || distance < bestDistance)) {
            best = label;
            bestDistance = distance;
        }
    }
    return best;
}

bool placedWithoutLayout(QWidget* w)
{
    int index = -1;
    // True only when the parent has no layout or its layout tree doesn't contain w.
    return w->parentWidget() && !layoutHolding(w->parentWidget()->layout(), w, &index);
}

} // namespace

QString resultFieldDescription(bool english)
{
    return english ? QStringLiteral("Result field: shows a calculated result")
                   : QStringLiteral("Ergebnisfeld: zeigt ein berechnetes Ergebnis");
}

QString spokenText(const QString& text, bool mnemonic)
{
    QString out;
    out.reserve(text.size());
    // With mnemonic, a single '&' is dropped and "&&" yields one '&': "&Laden && Speichern"
    // becomes "Laden & Speichern"; a final lone '&' is simply dropped.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (mnemonic && text.at(i) == QLatin1Char('&')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&'))
                out += text.at(++i);
            continue;
        }
        out += text.at(i);
    }
    // Collapses blank runs and trims; the loop below then strips trailing colons and stars with
    // blanks before them, so "Name: *" becomes "Name".
    out = out.simplified();
    // A trailing colon, and the star that marks a field to fill in.
    while (out.endsWith(QLatin1Char(':')) || out.endsWith(QLatin1Char('*')))
        out = out.chopped(1).trimmed();
    return out;
}

int setAccessibleNamesFromBuddies(QWidget* root)
{
    if (!root)
        return 0;
    // Root goes first, so it can be named too.
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);

    QHash<const QWidget*, QLabel*> buddyLabel;
    QSet<const QLabel*> taken;
    // Every buddy label is taken, even one that lost to an earlier label for the same buddy, so
    // none of them serves as a neighbour of another control.
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (QWidget* buddy = label->buddy()) {
            taken.insert(label);
            if (!buddyLabel.contains(buddy))
                buddyLabel.insert(buddy, label);
        }
    }

    int named = 0;
    for (QWidget* w : widgets) {
        if (!needsName(w, root))
            continue;
        // Holds the last name this function set on w, if any.
        const QVariant autoName = w->property(autoNameProperty);
        // A name differing from the recorded one was set elsewhere and is kept; an own name is
        // worked out again, so a relabelled control gets the new text.
        if (!w->accessibleName().isEmpty() && w->accessibleName() != autoName.toString())
            continue; // set by hand

        QString name;
        // A buddy label is used even when hidden; if its text is empty the control is left
        // unchanged below.
        if (QLabel* buddy = buddyLabel.value(w)) {
            name = labelText(buddy);
        } else {
            // A label beside a button rarely describes it: buttons take their hint.
            const bool button = qobject_cast<QAbstractButton*>(w) != nullptr;
            // Buttons skip both neighbour searches and go straight to the tool tip.
            QLabel* near = button ? nullptr : layoutNeighbour(w, taken);
            // The search by position runs only when no layout holds the control; a layout with no
            // usable label falls through to the tool tip.
            if (!near && !button && placedWithoutLayout(w))
                near = placedNeighbour(w, taken);
            if (near) {
                taken.insert(near);
                name = labelText(near);
            } else {
                // Markup is stripped when the tip looks rich; ampersands are kept, since tips have
                // no mnemonics.
                const QString tip = w->toolTip();
                name = spokenText(Qt::mightBeRichText(tip)
                                      ? QTextDocumentFragment::fromHtml(tip).toPlainText()
                                      : tip,
                                  false);
            }
        }
        // An empty result leaves any existing name as it is, and an unchanged name is not counted.
        if (name.isEmpty() || name == w->accessibleName())
            continue;
        w->setAccessibleName(name);
        // Recorded so the next call recognises this name as its own.
        w->setProperty(autoNameProperty, name);
        ++named;
    }
    return named;
}

} // namespace common
