// Reference side of the save-file interop tests and benchmark: the saved record declared as the
// game declares it, serialized with the runtime's own BinaryFormatter.
//
//   SaveInterop read FILE            deserialize FILE and print the record as text
//   SaveInterop write TEXT FILE      build the record described by TEXT and serialize it to FILE
//   SaveInterop bench TEXT N         time N serialize+deserialize round trips in memory
//
// The text form is one "member=value" line per member in declaration order: integers in decimal,
// booleans as true/false, enumerations as their integer, lists as [a,b], maps as {k:v,...} sorted by
// key, nested records as (v1,v2,...) in member order, and null for an absent list or map.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public class DaytimeMaterial
{
    public enum DayTime { None = 0, Day = 1 }
}

namespace Game
{
    public class GameDatas
    {
        [Serializable]
        public class SavedDatas
        {
            public const string FILENAME = "product.sav";
            private static bool m_dataLoaded = false;

            public uint lastApplicationLaunchTime;
            public uint firstApplicationLaunchTime;
            public uint lastApplicationQuitTime;
            public uint consecutiveDaysLaunches;
            public uint totalDaysLaunches = 1;
            public uint lastFreeGiftTime;
            public uint lastDailyGiftTime;
            public bool firstLaunch = true;
            public bool tutorialDone;
            public int bestScore;
            public int selectedCharacterId;
            public int selectedCharacterType;
            public int coins;
            public int diamonds;
            public int strengthLevel;
            public int speedLevel;
            public int bounceLevel;
            public int bonusLevel;
            public int characterLevel;
            public List<int> unlockedCharacters = new List<int>();
            public List<int> unlockedMissionCharacters = new List<int>();
            public List<int> unlockedBalls = new List<int>();
            public List<int> unlockedWorlds = new List<int>();
            public Dictionary<int, int> temporaryBallLaunches = new Dictionary<int, int>();
            public int selectedWorldId;
            public int selectedBallId;
            public bool isFirstJackpot = true;
            public int jackpotProgression;
            public int goldenBallCount;
            public int lifetimeShots;
            public Dictionary<int, WorldData> worldDatas = new Dictionary<int, WorldData>();
            public DaytimeMaterial.DayTime dayTime = DaytimeMaterial.DayTime.Day;
            public bool GDPRConsent;
            public bool alreadyUsedAGoldenBall;
            public int ratingPromptShown;
            public int sessionCount;
            public bool isInstagramCharacterUnlocked;
            public bool isInstagramShown;
            public Dictionary<int, MissionData> missions = new Dictionary<int, MissionData>();
            public List<int> scoreWithCharactersMissionIDs = new List<int>();
            public bool isMissionsUpdated;

            [Serializable]
            public class WorldData
            {
                public ulong coins;
                public int goldMultiplier;
                public int currentGoal;
                public int finishedGoal;
                public int highScore;
                public int strengthLevel;
                public int speedLevel;
                public int bounceLevel;
            }

            [Serializable]
            public class MissionData
            {
                public int level;
                public int progression;
                public bool canBeClaimed;
                public bool completed;
                public bool pushed;
            }

            public static bool Loaded() { return m_dataLoaded; }
        }
    }
}

public static class SaveInterop
{
    const BindingFlags Fields = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance;

    public static int Main(string[] args)
    {
        CultureInfo.DefaultThreadCurrentCulture = CultureInfo.InvariantCulture;
        switch (args.Length > 0 ? args[0] : "")
        {
            case "read":
                using (var f = File.OpenRead(args[1]))
                    Console.Write(Print((Game.GameDatas.SavedDatas)new BinaryFormatter().Deserialize(f)));
                return 0;
            case "write":
                using (var f = File.Create(args[2]))
                    new BinaryFormatter().Serialize(f, Parse(File.ReadAllText(args[1])));
                return 0;
            case "bench":
                Bench(Parse(File.ReadAllText(args[1])), int.Parse(args[2]));
                return 0;
        }
        Console.Error.WriteLine("usage: SaveInterop read FILE | write TEXT FILE | bench TEXT N");
        return 2;
    }

    static void Bench(Game.GameDatas.SavedDatas data, int n)
    {
        var formatter = new BinaryFormatter();
        var stream = new MemoryStream();
        for (int i = 0; i < Math.Max(1, n / 10); i++) RoundTrip(formatter, stream, data);  // warm up the JIT
        var watch = Stopwatch.StartNew();
        for (int i = 0; i < n; i++) RoundTrip(formatter, stream, data);
        watch.Stop();
        Console.WriteLine("ns_per_round_trip=" + (watch.Elapsed.TotalMilliseconds * 1e6 / n).ToString("F0"));
        Console.WriteLine("bytes=" + stream.Length);
    }

    static void RoundTrip(BinaryFormatter formatter, MemoryStream stream, Game.GameDatas.SavedDatas data)
    {
        stream.SetLength(0);
        formatter.Serialize(stream, data);
        stream.Position = 0;
        if (formatter.Deserialize(stream) == null) throw new Exception("null record");
    }

    // ---- text form -> record ----

    static Game.GameDatas.SavedDatas Parse(string text)
    {
        var data = new Game.GameDatas.SavedDatas();
        foreach (var raw in text.Split('\n'))
        {
            var line = raw.Trim();
            if (line.Length == 0) continue;
            int eq = line.IndexOf('=');
            var field = typeof(Game.GameDatas.SavedDatas).GetField(line.Substring(0, eq), Fields);
            if (field == null) throw new Exception("unknown member " + line.Substring(0, eq));
            field.SetValue(data, ParseValue(field.FieldType, line.Substring(eq + 1)));
        }
        return data;
    }

    static object ParseValue(Type type, string s)
    {
        if (s == "null") return null;
        if (type == typeof(bool)) return bool.Parse(s);
        if (type.IsEnum) return Enum.ToObject(type, int.Parse(s));
        if (type.IsPrimitive) return Convert.ChangeType(s, type, CultureInfo.InvariantCulture);
        if (type == typeof(List<int>))
        {
            var list = new List<int>();
            foreach (var item in Items(s)) list.Add(int.Parse(item));
            return list;
        }
        if (type.IsGenericType && type.GetGenericTypeDefinition() == typeof(Dictionary<,>))
        {
            var map = (IDictionary)Activator.CreateInstance(type);
            var valueType = type.GetGenericArguments()[1];
            foreach (var item in Items(s))
            {
                int colon = item.IndexOf(':');
                map.Add(int.Parse(item.Substring(0, colon)), ParseValue(valueType, item.Substring(colon + 1)));
            }
            return map;
        }
        // A nested record: (v1,v2,...) in member order.
        var obj = Activator.CreateInstance(type);
        var fields = type.GetFields(Fields);
        var parts = Items(s);
        for (int i = 0; i < fields.Length; i++) fields[i].SetValue(obj, ParseValue(fields[i].FieldType, parts[i]));
        return obj;
    }

    // Splits "[a,b]", "{k:v,...}" or "(a,b)" into its top-level items.
    static List<string> Items(string s)
    {
        var items = new List<string>();
        var inner = s.Substring(1, s.Length - 2);
        int depth = 0, start = 0;
        for (int i = 0; i < inner.Length; i++)
        {
            char c = inner[i];
            if (c == '(' || c == '[' || c == '{') depth++;
            else if (c == ')' || c == ']' || c == '}') depth--;
            else if (c == ',' && depth == 0) { items.Add(inner.Substring(start, i - start)); start = i + 1; }
        }
        if (inner.Length > 0) items.Add(inner.Substring(start));
        return items;
    }

    // ---- record -> text form ----

    static string Print(Game.GameDatas.SavedDatas data)
    {
        var sb = new StringBuilder();
        foreach (var field in typeof(Game.GameDatas.SavedDatas).GetFields(Fields))
            sb.Append(field.Name).Append('=').Append(PrintValue(field.GetValue(data))).Append('\n');
        return sb.ToString();
    }

    static string PrintValue(object v)
    {
        if (v == null) return "null";
        if (v is bool) return (bool)v ? "true" : "false";
        if (v is Enum) return Convert.ToInt32(v).ToString();
        if (v.GetType().IsPrimitive) return Convert.ToString(v, CultureInfo.InvariantCulture);
        if (v is List<int>) return "[" + string.Join(",", (List<int>)v) + "]";
        if (v is IDictionary)
        {
            var map = (IDictionary)v;
            var keys = new List<int>();
            foreach (var k in map.Keys) keys.Add((int)k);
            keys.Sort();
            var parts = new List<string>();
            foreach (var k in keys) parts.Add(k + ":" + PrintValue(map[k]));
            return "{" + string.Join(",", parts) + "}";
        }
        var fieldTexts = new List<string>();
        foreach (var f in v.GetType().GetFields(Fields)) fieldTexts.Add(PrintValue(f.GetValue(v)));
        return "(" + string.Join(",", fieldTexts) + ")";
    }
}
