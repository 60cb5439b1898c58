<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
  <context>
    <name>Velarix</name>
    <message>
      <source>Close</source>
      <translation>Fermer</translation>
    </message>
    <message>
      <source>Copied</source>
      <translation>Copié</translation>
    </message>
    <message>
      <source>Copy</source>
      <translation>Copier</translation>
    </message>
    <message>
      <source>Enter or paste text…</source>
      <translation>Saisissez ou collez du texte…</translation>
    </message>
    <message>
      <source>Esc to close</source>
      <translation>Échap pour fermer</translation>
    </message>
    <message>
      <source>Keep window on top</source>
      <translation>Garder la fenêtre au premier plan</translation>
    </message>
    <message>
      <source>Language</source>
      <translation>Langue</translation>
    </message>
    <message>
      <source>No matches</source>
      <translation>Aucun résultat</translation>
    </message>
    <message>
      <source>Opens a searchable list of languages</source>
      <translation>Ouvre une liste de langues avec recherche</translation>
    </message>
    <message>
      <source>Original</source>
      <translation>Texte original</translation>
    </message>
    <message>
      <source>Search or type custom…</source>
      <translation>Rechercher ou saisir une autre…</translation>
    </message>
    <message>
      <source>Source</source>
      <translation>Langue source</translation>
    </message>
    <message>
      <source>Source: %@</source>
      <translation>Langue source : %@</translation>
    </message>
    <message>
      <source>Stop keeping window on top</source>
      <translation>Ne plus garder la fenêtre au premier plan</translation>
    </message>
    <message>
      <source>Target</source>
      <translation>Langue cible</translation>
    </message>
    <message>
      <source>Target: %@</source>
      <translation>Langue cible : %@</translation>
    </message>
    <message>
      <source>Text to translate</source>
      <translation>Texte à traduire</translation>
    </message>
    <message>
      <source>The translation will appear here.</source>
      <translation>La traduction apparaîtra ici.</translation>
    </message>
    <message>
      <source>Translate</source>
      <translation>Traduire</translation>
    </message>
    <message>
      <source>Translating…</source>
      <translation>Traduction en cours…</translation>
    </message>
    <message>
      <source>Translation</source>
      <translation>Traduction</translation>
    </message>
    <message>
      <source>Translation Window</source>
      <translation>Fenêtre de traduction</translation>
    </message>
    <message>
      <source>Use “%@”</source>
      <translation>Utiliser « %@ »</translation>
    </message>
  </context>
</TS>
