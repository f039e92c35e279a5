#pragma once

#include "PropertyDialogs.h"
#include "instruments/base/PropertyRows.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class QScrollArea;
class TEEEintrag;
class TPropertyForm;
class TQDElement;

// The rows of one class and the scroll box they sit in. Built once; showing the listing for
// another object only reloads the values.
class TEEListing {
public:
    static constexpr TColor ScrollBoxColor = 15790320;
    static constexpr int RowWidth = 380;

    // `data` must live as long as the form; the rows keep referring to it.
    TEEListing(TPropertyForm& form, const TPropertyListing& data);
    TEEListing(const TEEListing&) = delete;
    TEEListing& operator=(const TEEListing&) = delete;

    [[nodiscard]] const TPropertyListing& Data() const { return *TheData; }
    [[nodiscard]] TPropertyForm& Form() const { return *TheForm; }
    [[nodiscard]] QScrollArea* ScrollBox() const { return TheScrollBox; }
    [[nodiscard]] const std::vector<TEEEintrag*>& Rows() const { return TheRows; }
    [[nodiscard]] TEEEintrag* Row(std::size_t index) const;

    // Every row reads its values from object, in row order, then AfterLoad runs.
    void LoadValues(void* object);
    void SetRowVisible(std::size_t index, bool visible);
    // Stacks the visible rows without gaps and sizes the scrolled area to them.
    void ArrangeRows();

    // Runs after every load, for rows whose state depends on the object beyond their values.
    std::function<void(TEEListing& listing, void* object)> AfterLoad;

private:
    TPropertyForm* TheForm;
    const TPropertyListing* TheData;
    QScrollArea* TheScrollBox;
    QWidget* Content;
    std::vector<TEEEintrag*> TheRows;
};

// The form that fills the property panel: one scroll box per listing, of which at most one is
// shown. It keeps the registry of listings and the object being edited.
class TPropertyForm : public QWidget {
    Q_OBJECT

public:
    static constexpr int MaxListings = 100;
    static constexpr const char* MissingListingText =
        "EEList nicht initialisiert! Fehlender Aufruf von EEInit in uInit?";

    // panel is the main window's area that the form fills and that is shown and hidden.
    explicit TPropertyForm(QWidget* panel);
    ~TPropertyForm() override;

    TPropertyDialogs Dialogs = StandardPropertyDialogs();

    [[nodiscard]] QWidget* Panel() const { return parentWidget(); }
    [[nodiscard]] bool PanelShown() const;
    [[nodiscard]] const std::vector<std::unique_ptr<TEEListing>>& Listings() const {
        return TheListings;
    }
    [[nodiscard]] TEEListing* CurrentListing() const { return Current; }
    [[nodiscard]] void* EditedInstance() const { return Edited; }
    // True while rows fill their widgets; rows write nothing then.
    [[nodiscard]] bool LoadingValues() const { return Loading; }
    // The directory the picture file dialog opens in; shared by all picture rows.
    QString PictureDirectory;

    TEEListing* CreateListing(const TPropertyListing& data);
    [[nodiscard]] TEEListing* FindListing(const TPropertyListing* data) const;
    void ShowProperties(TEEListing* listing, void* instance, QObject* lifetime);
    void HideProperties();
    void RefreshProperties();
    void ArrangeRows();
    void ForgetInstance(const void* instance);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A field still being edited writes its value to the object it was loaded from.
    void CommitPendingEdit();
    void Load(TEEListing& listing);

    std::vector<std::unique_ptr<TEEListing>> TheListings;
    TEEListing* Current = nullptr;
    void* Edited = nullptr;
    QMetaObject::Connection LifetimeWatch;
    // The shown object as a widget, watched for moves and resizes its own setters make.
    QPointer<QObject> Watched;
    bool Loading = false;
};

// The property editor's operations. They work on the form that InitPropertyEditor created and
// do nothing before that or after it is gone.
class TPropertyEditor {
public:
    // Creates the form inside `panel` with an empty registry, hides the panel and connects the
    // instruments' requests (refresh, row visibility) to it.
    static TPropertyForm* InitPropertyEditor(QWidget* panel);
    [[nodiscard]] static TPropertyForm* Form();

    // Builds the widgets of data's rows into a new listing and returns it (null once the
    // registry is full). data must live as long as the form.
    static TEEListing* CreateListing(const TPropertyListing& data);
    [[nodiscard]] static TEEListing* FindListing(const TPropertyListing* data);
    [[nodiscard]] static TEEListing* CurrentListing();
    [[nodiscard]] static void* EditedInstance();

    // Shows the listing's rows for instance (an object of the listing's class). When lifetime
    // is given and is destroyed while shown, the panel forgets instance and hides.
    static void ShowProperties(TEEListing* listing, void* instance, QObject* lifetime = nullptr);
    // Shows the rows of the element's class for it.
    static void ShowProperties(TQDElement* element);
    static void HideProperties();
    static void RefreshProperties();
    static void ArrangeRows();
    // The object is going away: if it is shown, hide the panel without writing to it.
    static void ForgetInstance(const void* instance);
};
