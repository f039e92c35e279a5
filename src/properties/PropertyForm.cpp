/*
 * Builds the rows of each listing once and shows one listing at a time for the object being
 * edited. ShowProperties records the object and the listing, loads the values and reveals the
 * scroll box; rows write their edits to the recorded object, so it must be replaced or cleared at
 * the right moment. The static editor functions pass calls on to the one form, held in a guarded
 * pointer that turns null when the form is deleted. InitPropertyEditor has to come first, since
 * listings can't be created without a form.
 */
#include "PropertyForm.h"

#include "PropertyEntry.h"
#include "RowToolTips.h"
#include "instruments/base/GuiColor.h"
#include "instruments/base/PanelLink.h"
#include "instruments/base/QDElement.h"

#include <QApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

QPointer<TPropertyForm> GForm;

} // namespace

// The content widget has to be in the scroll box before the loop below, because each row takes it
// from there as its parent. The widgets belong to the form through Qt's parent chain, so the
// listing deletes none of them.
TEEListing::TEEListing(TPropertyForm& form, const TPropertyListing& data)
    : TheForm(&form), TheData(&data), TheScrollBox(new QScrollArea(&form)), Content(new QWidget) {
    TheScrollBox->setFrameShape(QFrame::NoFrame);
    TheScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TheScrollBox->setWidgetResizable(false);
    QPalette shade = TheScrollBox->palette();
    shade.setColor(QPalette::Window, ToQColor(ScrollBoxColor));
    TheScrollBox->setPalette(shade);
    TheScrollBox->viewport()->setPalette(shade);
    TheScrollBox->viewport()->setAutoFillBackground(true);
    TheScrollBox->setWidget(Content);
    // Must follow setWidget, which switches this on; the content stays transparent so that the
    // viewport's shade shows between and behind the rows.
    Content->setAutoFillBackground(false);
    TheScrollBox->setGeometry(form.rect());
    TheScrollBox->hide();

    // A title tells what the listing's description says.
    const TPropertyRow* description = nullptr;
    for (const TPropertyRow& row : data.Rows)
        if (row.Kind == TRowKind::Beschreibung && description == nullptr && !row.Text.empty())
            description = &row;
    TheRows.reserve(data.Rows.size());
    for (const TPropertyRow& row : data.Rows) {
        TheRows.push_back(CreateEntry(*this, row));
        TheRows.back()->setToolTip(RowToolTip(row, description));
    }
    ArrangeRows();
}

TEEEintrag* TEEListing::Row(std::size_t index) const {
    return index < TheRows.size() ? TheRows[index] : nullptr;
}

void TEEListing::LoadValues(void* object) {
    for (TEEEintrag* row : TheRows)
        row->LoadValue(object);
    if (AfterLoad)
        AfterLoad(*this, object);
}

// Leaves a gap or an overlap until ArrangeRows is called. An index past the last row is ignored.
void TEEListing::SetRowVisible(std::size_t index, bool visible) {
    if (TEEEintrag* row = Row(index))
        row->setVisible(visible);
}

void TEEListing::ArrangeRows() {
    int top = 0;
    for (TEEEintrag* row : TheRows) {
        // Asks whether the row itself was hidden; isVisible would be false for every row while the
        // scroll box is hidden. With three rows of 40, hiding the second moves the third from 80
        // to 40.
        if (row->isHidden())
            continue;
        row->move(0, top);
        top += row->height();
    }
    Content->resize(RowWidth, top);
}

TPropertyForm::TPropertyForm(QWidget* panel) : QWidget(panel) {
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(15);
    setFont(font);
    resize(400, 240);
    // The form fills the panel without taking over the panel's own layout, if it has one.
    if (panel != nullptr) {
        setGeometry(panel->rect());
        panel->installEventFilter(this);
    }
}

bool TPropertyForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel() && event->type() == QEvent::Resize)
        setGeometry(Panel()->rect());
    // A toggle that resizes the object (a caption shown, a scale turned) changes the size rows
    // too; they show it at once.
    if (watched != nullptr && watched == Watched.data() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        RefreshProperties();
    // The base class returns false here, so watched events are only observed and still reach their
    // object.
    return QWidget::eventFilter(watched, event);
}

TPropertyForm::~TPropertyForm() {
    // Ended before the members go, so that a late destroyed signal can't call ForgetInstance on a
    // half-destroyed form.
    QObject::disconnect(LifetimeWatch);
}

bool TPropertyForm::PanelShown() const {
    return Panel() != nullptr && !Panel()->isHidden();
}

// The new listing becomes the current one although its scroll box stays hidden. Listings are held
// by pointer, so their addresses stay valid as the vector grows.
TEEListing* TPropertyForm::CreateListing(const TPropertyListing& data) {
    if (TheListings.size() >= MaxListings)
        return nullptr;
    TheListings.push_back(std::make_unique<TEEListing>(*this, data));
    Current = TheListings.back().get();
    return Current;
}

// Compares addresses, not contents: callers must pass the very object the listing was created
// from.
TEEListing* TPropertyForm::FindListing(const TPropertyListing* data) const {
    for (const auto& listing : TheListings)
        if (&listing->Data() == data)
            return listing.get();
    return nullptr;
}

// Moving the focus to the scroll box makes the field emit editingFinished, which runs its
// write-back. This must happen while Edited still names the old object.
void TPropertyForm::CommitPendingEdit() {
    if (Current != nullptr && Current->ScrollBox()->isAncestorOf(QApplication::focusWidget()))
        Current->ScrollBox()->setFocus(Qt::OtherFocusReason);
}

// The flag makes Target null for the rows. A refresh set off during a load, for instance by a
// resize of the object, returns here instead of recursing.
void TPropertyForm::Load(TEEListing& listing) {
    if (Loading)
        return;
    Loading = true;
    listing.LoadValues(Edited);
    Loading = false;
}

// Calling it again for the same object and listing reloads the values but keeps the scroll
// position. A null lifetime leaves the object unwatched, and the caller must then call
// ForgetInstance before it goes away.
void TPropertyForm::ShowProperties(TEEListing* listing, void* instance, QObject* lifetime) {
    // A field typed into for the previous object still belongs to that object.
    if (instance != Edited)
        CommitPendingEdit();
    if (QWidget* panel = Panel())
        panel->show();
    QObject::disconnect(LifetimeWatch);
    // Has to be worked out before Edited and Current are overwritten below.
    const bool another = instance != Edited || listing != Current;
    Edited = instance;
    if (lifetime != nullptr)
        LifetimeWatch = connect(lifetime, &QObject::destroyed, this,
                                [this, instance] { ForgetInstance(instance); });
    if (Watched != lifetime) {
        if (Watched)
            Watched->removeEventFilter(this);
        Watched = lifetime;
        if (lifetime != nullptr)
            lifetime->installEventFilter(this);
    }
    if (listing != Current) {
        if (Current != nullptr)
            Current->ScrollBox()->hide();
        Current = listing;
    }
    // Both were recorded above, so after this message Current or Edited is null and
    // RefreshProperties does nothing.
    if (listing == nullptr || instance == nullptr) {
        if (Dialogs.ShowMessage)
            Dialogs.ShowMessage(QString::fromUtf8(MissingListingText), this);
        return;
    }
    Load(*listing);
    // Another object's rows start at the top, not where the previous one was scrolled to.
    if (another)
        listing->ScrollBox()->verticalScrollBar()->setValue(0);
    listing->ScrollBox()->setGeometry(rect());
    listing->ScrollBox()->show();
}

void TPropertyForm::HideProperties() {
    if (!PanelShown())
        return;
    // Taking the focus makes a field still being edited write its value first.
    if (Current != nullptr)
        Current->ScrollBox()->setFocus(Qt::OtherFocusReason);
    Panel()->hide();
}

void TPropertyForm::RefreshProperties() {
    if (PanelShown() && Current != nullptr && Edited != nullptr)
        Load(*Current);
}

void TPropertyForm::ArrangeRows() {
    if (Current != nullptr)
        Current->ArrangeRows();
}

void TPropertyForm::ForgetInstance(const void* instance) {
    if (instance == nullptr || instance != Edited)
        return;
    QObject::disconnect(LifetimeWatch);
    // Cleared before the panel hides, because hiding takes the focus from a field and its
    // write-back must then find no target.
    Edited = nullptr;
    // Nothing may be written to the object any more, so no pending edit is committed.
    if (QWidget* panel = Panel())
        panel->hide();
}

void TPropertyForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (const auto& listing : TheListings)
        listing->ScrollBox()->setGeometry(rect());
}

TPropertyForm* TPropertyEditor::InitPropertyEditor(QWidget* panel) {
    // Deleting the old form also ends its connections and resets GForm, so calling this again
    // starts with an empty registry.
    delete GForm.data();
    GForm = new TPropertyForm(panel);
    GForm->show();
    if (panel != nullptr)
        panel->hide();
    // The connections end with the form, so a later form never gets a second set.
    TPropertyPanelLink& link = PropertyPanelLink();
    QObject::connect(&link, &TPropertyPanelLink::RefreshRequested, GForm,
                     [] { RefreshProperties(); });
    QObject::connect(&link, &TPropertyPanelLink::ArrangeRequested, GForm, [] { ArrangeRows(); });
    QObject::connect(&link, &TPropertyPanelLink::RowVisibilityRequested, GForm,
                     [](const TPropertyListing& data, std::size_t row, bool visible) {
                         if (TEEListing* listing = FindListing(&data))
                             listing->SetRowVisible(row, visible);
                     });
    QObject::connect(&link, &TPropertyPanelLink::RowEnablingRequested, GForm,
                     [](const TPropertyListing& data, std::size_t row, bool enabled) {
                         if (TEEListing* listing = FindListing(&data))
                             if (QWidget* entry = listing->Row(row))
                                 entry->setEnabled(enabled);
                     });
    return GForm;
}

TPropertyForm* TPropertyEditor::Form() {
    return GForm;
}

TEEListing* TPropertyEditor::CreateListing(const TPropertyListing& data) {
    return GForm ? GForm->CreateListing(data) : nullptr;
}

TEEListing* TPropertyEditor::FindListing(const TPropertyListing* data) {
    return GForm ? GForm->FindListing(data) : nullptr;
}

TEEListing* TPropertyEditor::CurrentListing() {
    return GForm ? GForm->CurrentListing() : nullptr;
}

void* TPropertyEditor::EditedInstance() {
    return GForm ? GForm->EditedInstance() : nullptr;
}

void TPropertyEditor::ShowProperties(TEEListing* listing, void* instance, QObject* lifetime) {
    if (GForm)
        GForm->ShowProperties(listing, instance, lifetime);
}

// Resolve turns the element into the object its listing's rows work on. If there is no listing
// data or Resolve yields null, the element is passed with a null listing, which leads to the
// missing-listing message. The element is the lifetime in both cases.
void TPropertyEditor::ShowProperties(TQDElement* element) {
    if (!GForm || element == nullptr)
        return;
    const TPropertyListing* data = element->GetListing();
    TEEListing* listing = FindListing(data);
    void* instance = data != nullptr ? data->Resolve(element) : nullptr;
    if (instance != nullptr)
        GForm->ShowProperties(listing, instance, element);
    else
        GForm->ShowProperties(nullptr, element, element);
}

void TPropertyEditor::HideProperties() {
    if (GForm)
        GForm->HideProperties();
}

void TPropertyEditor::RefreshProperties() {
    if (GForm)
        GForm->RefreshProperties();
}

void TPropertyEditor::ArrangeRows() {
    if (GForm)
        GForm->ArrangeRows();
}

void TPropertyEditor::ForgetInstance(const void* instance) {
    if (GForm)
        GForm->ForgetInstance(instance);
}
