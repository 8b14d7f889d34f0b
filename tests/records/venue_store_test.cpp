// Venues and their forecasts in the log's store: kept, checked, changed, deleted with their
// forecast, and a log of the version before brought up to date with its entries.
#include "records/log_store.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "../models/case_name.h"

namespace pyrelle::records {
namespace {

    using namespace std::chrono_literals;

    class VenueStoreTest : public testing::Test {
    protected:
        void SetUp() override
        {
            char name[] = "/tmp/pyrelle-venues-XXXXXX";
            ASSERT_TRUE(::mkdtemp(name));
            folder_ = name;
            path_ = folder_ + "/readings.sqlite";
        }
        void TearDown() override { std::filesystem::remove_all(folder_); }

        std::string folder_;
        std::string path_;
    };

    Venue Oval()
    {
        Venue venue;
        venue.name = "North Oval";
        venue.latitudeDeg = -33.87;
        venue.longitudeDeg = 151.21;
        venue.elevationM = 40;
        venue.timeZone = "Australia/Sydney";
        return venue;
    }

    TEST_F(VenueStoreTest, KeepsChangesAndDeletesAVenueWithItsForecast)
    {
        LogStore store;
        ASSERT_EQ(store.OpenForWriting(path_, 500ms).outcome, LogStore::Outcome::Open);
        const std::optional<std::int64_t> id = store.AddVenue(Oval());
        ASSERT_TRUE(id) << store.Cause();
        ASSERT_TRUE(store.SaveForecast({ *id, "2026-07-09T06:10:00Z", "{\"hourly\": {}}" }));
        ASSERT_TRUE(store.SaveForecast({ *id, "2026-07-09T07:10:00Z", "{\"later\": 1}" }));
        const std::optional<SavedForecast> saved = store.ForecastOf(*id);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->fetchedUtc, "2026-07-09T07:10:00Z");
        EXPECT_EQ(saved->answer, "{\"later\": 1}");

        Venue changed = Oval();
        changed.id = *id;
        changed.name = "  South Oval ";
        changed.elevationM = 12.5;
        ASSERT_TRUE(store.UpdateVenue(changed)) << store.Cause();
        store.Close();

        // Kept on the disk: a reader of the file sees the same.
        LogStore reader;
        ASSERT_EQ(reader.OpenForReading(path_, 500ms).outcome, LogStore::Outcome::Open);
        const std::vector<Venue> venues = reader.Venues();
        ASSERT_EQ(venues.size(), 1u);
        EXPECT_EQ(venues[0].name, "South Oval");
        EXPECT_DOUBLE_EQ(venues[0].latitudeDeg, -33.87);
        EXPECT_DOUBLE_EQ(venues[0].elevationM, 12.5);
        EXPECT_EQ(venues[0].timeZone, "Australia/Sydney");
        reader.Close();

        ASSERT_EQ(store.OpenForWriting(path_, 500ms).outcome, LogStore::Outcome::Open);
        ASSERT_TRUE(store.DeleteVenue(*id));
        EXPECT_TRUE(store.Venues().empty());
        EXPECT_FALSE(store.ForecastOf(*id));
        EXPECT_FALSE(store.SaveForecast({ *id, "2026-07-09T08:00:00Z", "{}" }));
        EXPECT_EQ(store.Cause(), "That venue is no longer kept.");
    }

    TEST_F(VenueStoreTest, ANameIsKeptOnceWhateverItsCase)
    {
        LogStore store;
        ASSERT_EQ(store.OpenForWriting(path_, 500ms).outcome, LogStore::Outcome::Open);
        ASSERT_TRUE(store.AddVenue(Oval()));
        Venue again = Oval();
        again.name = "NORTH OVAL";
        EXPECT_FALSE(store.AddVenue(again));
        EXPECT_EQ(store.Cause(), "A venue named \"NORTH OVAL\" is already kept.");
        EXPECT_EQ(store.Venues().size(), 1u);
    }

    struct VenueCase {
        const char* name;
        Venue venue;
        std::string refusal;
    };

    Venue With(void (*edit)(Venue&))
    {
        Venue venue = Oval();
        edit(venue);
        return venue;
    }

    class VenueCheckTest : public testing::TestWithParam<VenueCase> { };

    TEST_P(VenueCheckTest, RefusesAndKeepsNothing)
    {
        char name[] = "/tmp/pyrelle-venues-XXXXXX";
        ASSERT_TRUE(::mkdtemp(name));
        const std::string folder = name;
        LogStore store;
        ASSERT_EQ(store.OpenForWriting(folder + "/readings.sqlite", 500ms).outcome,
            LogStore::Outcome::Open);
        EXPECT_EQ(CheckVenue(GetParam().venue), GetParam().refusal);
        EXPECT_FALSE(store.AddVenue(GetParam().venue));
        EXPECT_EQ(store.Cause(), GetParam().refusal);
        EXPECT_TRUE(store.Venues().empty());
        store.Close();
        std::filesystem::remove_all(folder);
    }

    INSTANTIATE_TEST_SUITE_P(Venues, VenueCheckTest,
        testing::Values(VenueCase { "BlankName", With([](Venue& v) { v.name = "  "; }),
                            "A venue needs a name." },
            VenueCase { "LongName", With([](Venue& v) { v.name = std::string(101, 'x'); }),
                "A venue's name may be at most 100 characters." },
            VenueCase { "NameWithALineBreak", With([](Venue& v) { v.name = "A\nB"; }),
                "A venue's name may not hold control characters." },
            VenueCase { "PastTheNorthPole", With([](Venue& v) { v.latitudeDeg = 90.01; }),
                "The latitude must be from -90 to 90 (north positive)." },
            VenueCase { "LatitudeNotANumber", With([](Venue& v) { v.latitudeDeg = std::nan(""); }),
                "The latitude must be from -90 to 90 (north positive)." },
            VenueCase { "PastTheDateLine", With([](Venue& v) { v.longitudeDeg = -180.5; }),
                "The longitude must be from -180 to 180 (east positive)." },
            VenueCase { "AboveTheMountains", With([](Venue& v) { v.elevationM = 9001; }),
                "The elevation must be from -500 to 9000 m." },
            VenueCase { "ZoneWithSpaces", With([](Venue& v) { v.timeZone = "Sydney time"; }),
                "The time zone is a name such as Europe/Berlin." }),
        CaseName<VenueCase>);

    TEST_F(VenueStoreTest, ALogOfTheVersionBeforeGainsVenuesAndKeepsItsEntries)
    {
        {
            LogStore store;
            ASSERT_EQ(store.OpenForWriting(path_, 500ms).outcome, LogStore::Outcome::Open);
            LogRow row;
            row.time = "2026-07-09T08:10:00+10:00";
            row.day = "2026-07-09";
            row.venue = "North Oval";
            ASSERT_TRUE(store.Insert(row));
        }
        // Made as the version before made it: no venues, no forecasts, version 2.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(
            sqlite3_exec(db, "DROP TABLE venues; DROP TABLE forecasts; PRAGMA user_version=2;",
                nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);

        LogStore reader;
        ASSERT_EQ(reader.OpenForReading(path_, 500ms).outcome, LogStore::Outcome::Open);
        EXPECT_TRUE(reader.Venues().empty()); // read as it is, not migrated
        reader.Close();

        LogStore store;
        ASSERT_EQ(store.OpenForWriting(path_, 500ms).outcome, LogStore::Outcome::Open);
        EXPECT_EQ(store.SchemaVersion(), 3);
        EXPECT_TRUE(store.AddVenue(Oval())) << store.Cause();
        std::size_t entries = 0;
        store.ForEach({}, LogStore::Order::Oldest, 0, 0, [&](const LogRow&) {
            ++entries;
            return true;
        });
        EXPECT_EQ(entries, 1u);
    }

} // namespace
} // namespace pyrelle::records
