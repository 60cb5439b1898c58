<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hi_IN">
  <context>
    <name>Velarix</name>
    <message>
      <source>Accessibility</source>
      <translation>सुलभता</translation>
    </message>
    <message>
      <source>Accessibility required</source>
      <translation>सुलभता अनुमति आवश्यक</translation>
    </message>
    <message>
      <source>Alt + right-click is taken by another program</source>
      <translation>Alt + राइट-क्लिक किसी दूसरे प्रोग्राम ने ले रखा है</translation>
    </message>
    <message>
      <source>Alt‑click → %@</source>
      <translation>Alt‑क्लिक → %@</translation>
    </message>
    <message>
      <source>Alt‑menu: %@</source>
      <translation>Alt‑menu: समस्या %@</translation>
    </message>
    <message>
      <source>Alt‑menu: active</source>
      <translation>Alt‑menu: सक्रिय</translation>
    </message>
    <message>
      <source>Alt‑menu: waiting for Accessibility…</source>
      <translation>Alt‑menu: सुलभता अनुमति की प्रतीक्षा…</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>रद्द करें</translation>
    </message>
    <message>
      <source>Close</source>
      <translation>बंद करें</translation>
    </message>
    <message>
      <source>Copy</source>
      <translation>कॉपी करें</translation>
    </message>
    <message>
      <source>Done · %@</source>
      <translation>पूरा · %@</translation>
    </message>
    <message>
      <source>Error</source>
      <translation>त्रुटि</translation>
    </message>
    <message>
      <source>Hotkey ×2 → %@</source>
      <translation>हॉटकी ×2 → %@</translation>
    </message>
    <message>
      <source>Hotkey → %@</source>
      <translation>हॉटकी → %@</translation>
    </message>
    <message>
      <source>Not pasted · %@</source>
      <translation>चिपकाया नहीं गया · %@</translation>
    </message>
    <message>
      <source>OK</source>
      <translation>ठीक है</translation>
    </message>
    <message>
      <source>Original</source>
      <translation>मूल पाठ</translation>
    </message>
    <message>
      <source>Quit</source>
      <translation>बंद करें</translation>
    </message>
    <message>
      <source>Ready</source>
      <translation>तैयार</translation>
    </message>
    <message>
      <source>Relaunch Velarix</source>
      <translation>Velarix फिर से शुरू करें</translation>
    </message>
    <message>
      <source>Request Permission…</source>
      <translation>अनुमति माँगें…</translation>
    </message>
    <message>
      <source>Translate</source>
      <translation>अनुवाद करें</translation>
    </message>
    <message>
      <source>Translate %@</source>
      <translation>अनुवाद करें %@</translation>
    </message>
    <message>
      <source>Translate %@ (window)</source>
      <translation>अनुवाद करें %@ (विंडो)</translation>
    </message>
    <message>
      <source>Translated · %@</source>
      <translation>अनूदित · %@</translation>
    </message>
    <message>
      <source>Translating %@…</source>
      <translation>अनुवाद हो रहा है %@…</translation>
    </message>
    <message>
      <source>Translation</source>
      <translation>अनुवाद</translation>
    </message>
    <message>
      <source>Translation Window</source>
      <translation>अनुवाद विंडो</translation>
    </message>
    <message>
      <source>Translation failed</source>
      <translation>अनुवाद विफल</translation>
    </message>
    <message>
      <source>Velarix Settings</source>
      <translation>Velarix सेटिंग्स</translation>
    </message>
    <message>
      <source>Welcome to Velarix</source>
      <translation>Velarix में आपका स्वागत है</translation>
    </message>
  </context>
</TS>
