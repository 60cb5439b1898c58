<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
  <context>
    <name>Velarix</name>
    <message>
      <source>AI translation without limits</source>
      <translation>KI-Übersetzung ohne Grenzen</translation>
    </message>
    <message>
      <source>After launch, Velarix runs from the system tray on your panel. Click the icon for Settings, the Translation Window, and more. Without a tray, start Velarix again to open Settings.</source>
      <translation>Nach dem Start läuft Velarix im Systembereich Ihrer Leiste. Klicken Sie auf das Symbol für die Einstellungen, das Übersetzungsfenster und mehr. Ohne Systembereich starten Sie Velarix erneut, um die Einstellungen zu öffnen.</translation>
    </message>
    <message>
      <source>Back</source>
      <translation>Zurück</translation>
    </message>
    <message>
      <source>Edit</source>
      <translation>Bearbeiten</translation>
    </message>
    <message>
      <source>File</source>
      <translation>Datei</translation>
    </message>
    <message>
      <source>Got It</source>
      <translation>Verstanden</translation>
    </message>
    <message>
      <source>Grant Accessibility so Velarix can read selections and paste translations for you. One permission — every shortcut, every app.</source>
      <translation>Erlauben Sie Bedienungshilfen, damit Velarix Markierungen lesen und Übersetzungen für Sie einfügen kann. Eine Berechtigung – jedes Tastenkürzel, jede App.</translation>
    </message>
    <message>
      <source>Highlight text, hit your hotkey, and watch it swap for a polished translation — right where you were typing.</source>
      <translation>Text markieren, Tastenkürzel drücken – und schon wird er durch eine ausgefeilte Übersetzung ersetzt, genau dort, wo Sie geschrieben haben.</translation>
    </message>
    <message>
      <source>Install Smart, Balanced, or Fast offline engines and keep translating on planes, trains, and anywhere the signal drops.</source>
      <translation>Installieren Sie die Offline-Engines Smart, Balanced oder Fast und übersetzen Sie weiter – im Flugzeug, im Zug und überall, wo das Netz abbricht.</translation>
    </message>
    <message>
      <source>Look for the tray icon</source>
      <translation>Achten Sie auf das Symbol im Systembereich</translation>
    </message>
    <message>
      <source>Next</source>
      <translation>Weiter</translation>
    </message>
    <message>
      <source>Online AI that nails slang, long messages, and everyday writing — so you always sound natural, in any language.</source>
      <translation>Online-KI, die Umgangssprache, lange Nachrichten und Alltagstexte souverän meistert – damit Sie in jeder Sprache natürlich klingen.</translation>
    </message>
    <message>
      <source>Paste or type into the Translation Window any time you need a classic translator — no selection required.</source>
      <translation>Fügen Sie Text in das Übersetzungsfenster ein oder tippen Sie ihn, wann immer Sie einen klassischen Übersetzer brauchen – ganz ohne Auswahl.</translation>
    </message>
    <message>
      <source>Prefer a second look? Open the floating result window to review, copy, and refine — without leaving your flow.</source>
      <translation>Lieber noch einmal hinsehen? Öffnen Sie das schwebende Ergebnisfenster, um zu prüfen, zu kopieren und zu verfeinern – ohne Ihren Arbeitsfluss zu unterbrechen.</translation>
    </message>
    <message>
      <source>Replace selection in one keystroke</source>
      <translation>Auswahl mit einem Tastendruck ersetzen</translation>
    </message>
    <message>
      <source>See the translation before you commit</source>
      <translation>Die Übersetzung prüfen, bevor Sie sie übernehmen</translation>
    </message>
    <message>
      <source>Slide %d of %d</source>
      <translation>Folie %d von %d</translation>
    </message>
    <message>
      <source>System tray</source>
      <translation>Systembereich</translation>
    </message>
    <message>
      <source>The quick brown fox…</source>
      <translation>Zwölf Boxkämpfer jagen Viktor…</translation>
    </message>
    <message>
      <source>Translate anywhere — even offline</source>
      <translation>Überall übersetzen – auch offline</translation>
    </message>
    <message>
      <source>Translation</source>
      <translation>Übersetzung</translation>
    </message>
    <message>
      <source>Unlock the full power</source>
      <translation>Den vollen Funktionsumfang freischalten</translation>
    </message>
    <message>
      <source>Velarix Settings → Accessibility</source>
      <translation>Velarix-Einstellungen → Bedienungshilfen</translation>
    </message>
    <message>
      <source>Welcome to Velarix</source>
      <translation>Willkommen bei Velarix</translation>
    </message>
    <message>
      <source>Your always-on translation desk</source>
      <translation>Ihr Übersetzungsschreibtisch, jederzeit bereit</translation>
    </message>
  </context>
</TS>
