<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
  <context>
    <name>Velarix</name>
    <message>
      <source>Check Again</source>
      <translation>Vérifier à nouveau</translation>
    </message>
    <message>
      <source>Close</source>
      <translation>Fermer</translation>
    </message>
    <message>
      <source>Input Access</source>
      <translation>Accès à la saisie</translation>
    </message>
    <message>
      <source>Input access is still not available.</source>
      <translation>L’accès à la saisie n’est toujours pas disponible.</translation>
    </message>
    <message>
      <source>Velarix cannot use the keyboard in this session</source>
      <translation>Velarix ne peut pas utiliser le clavier dans cette session</translation>
    </message>
    <message>
      <source>Velarix copies the text you select and pastes translations by sending keystrokes, and it listens for its hot keys. This needs an X11 session whose display offers synthetic input (the XTEST extension). Log in to an X11 session, then relaunch Velarix.</source>
      <translation>Velarix copie le texte que vous sélectionnez et colle les traductions en envoyant des frappes de touches, et il écoute ses raccourcis clavier. Il lui faut pour cela une session X11 dont l’affichage accepte les saisies synthétiques (l’extension XTEST). Ouvrez une session X11, puis relancez Velarix.</translation>
    </message>
  </context>
</TS>
