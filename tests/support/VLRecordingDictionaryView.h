#pragma once

// The dictionary view of tests: a plain widget that records what it was asked to load and
// stop, and finishes a load only when told. Registered while it lives. Header-only.

#include "app/ui/VLDictionaryView.h"

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class VLRecordingDictionaryView final : public VLDictionaryView
{
public:
    struct Record
    {
        QList<QUrl> loads;
        int stops = 0;
        std::function<void(bool)> finished;
        int views = 0;
    };

    explicit VLRecordingDictionaryView(Record *record) : m_record(record), m_widget(new QWidget) {}
    ~VLRecordingDictionaryView() override { delete m_widget.data(); }

    void load(const QUrl &url) override { m_record->loads.append(url); }
    void stop() override { ++m_record->stops; }
    QWidget *widget() override { return m_widget; }
    void setLoadFinishedHandler(std::function<void(bool)> handler) override { m_record->finished = std::move(handler); }

    // Registers views that write into one record for as long as the registration lives.
    class Registration
    {
    public:
        Registration()
        {
            VLDictionaryViewHost::registerFactory([this] {
                ++record.views;
                return std::make_unique<VLRecordingDictionaryView>(&record);
            });
        }
        ~Registration() { VLDictionaryViewHost::registerFactory(nullptr); }
        Registration(const Registration &) = delete;
        Registration &operator=(const Registration &) = delete;

        Record record;
    };

private:
    Record *m_record;
    QPointer<QWidget> m_widget;
};
