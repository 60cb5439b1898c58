<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hi_IN">
  <context>
    <name>Velarix</name>
    <message>
      <source>%@ (saved)</source>
      <translation>%@ (सहेजा गया)</translation>
    </message>
    <message>
      <source>%@ GB</source>
      <translation>%@ जीबी</translation>
    </message>
    <message>
      <source>%@ MB</source>
      <translation>%@ एमबी</translation>
    </message>
    <message>
      <source>%@ downloaded</source>
      <translation>%@ डाउनलोड हुआ</translation>
    </message>
    <message>
      <source>%@ of %@ downloaded</source>
      <translation>%2$@ में से %1$@ डाउनलोड हुआ</translation>
    </message>
    <message>
      <source>%@ remaining</source>
      <translation>%@ शेष</translation>
    </message>
    <message>
      <source>AI Provider</source>
      <translation>AI प्रदाता</translation>
    </message>
    <message>
      <source>API Key</source>
      <translation>API कुंजी</translation>
    </message>
    <message>
      <source>API Key status</source>
      <translation>API कुंजी की स्थिति</translation>
    </message>
    <message>
      <source>API key set: %@</source>
      <translation>API कुंजी सेट है: %@</translation>
    </message>
    <message>
      <source>API key works, but it could not be saved to Keychain. Try saving the key again.</source>
      <translation>API कुंजी काम करती है, लेकिन उसे कीचेन में सहेजा नहीं जा सका। कुंजी फिर से सहेजकर देखें।</translation>
    </message>
    <message>
      <source>About %@ remaining</source>
      <translation>लगभग %@ शेष</translation>
    </message>
    <message>
      <source>Add Key…</source>
      <translation>कुंजी जोड़ें…</translation>
    </message>
    <message>
      <source>An API key is stored, but no keychain service is running.</source>
      <translation>एक API कुंजी सहेजी गई है, लेकिन कोई कीचेन सेवा नहीं चल रही है।</translation>
    </message>
    <message>
      <source>An API key is stored, but the keychain is locked.</source>
      <translation>एक API कुंजी सहेजी गई है, लेकिन कीचेन लॉक है।</translation>
    </message>
    <message>
      <source>Balanced Offline</source>
      <translation>संतुलित ऑफ़लाइन</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>रद्द करें</translation>
    </message>
    <message>
      <source>Current translation prompt</source>
      <translation>वर्तमान अनुवाद प्रॉम्प्ट</translation>
    </message>
    <message>
      <source>Custom model ID</source>
      <translation>कस्टम मॉडल ID</translation>
    </message>
    <message>
      <source>Custom prompt</source>
      <translation>कस्टम प्रॉम्प्ट</translation>
    </message>
    <message>
      <source>DeepL uses its own translation engine. The custom prompt is not sent.</source>
      <translation>DeepL अपने अनुवाद इंजन का उपयोग करता है। कस्टम प्रॉम्प्ट नहीं भेजा जाता।</translation>
    </message>
    <message>
      <source>Delete Offline Engine</source>
      <translation>ऑफ़लाइन इंजन हटाएँ</translation>
    </message>
    <message>
      <source>Edit Key…</source>
      <translation>कुंजी संपादित करें…</translation>
    </message>
    <message>
      <source>Edit prompt…</source>
      <translation>प्रॉम्प्ट संपादित करें…</translation>
    </message>
    <message>
      <source>Elapsed: %@</source>
      <translation>बीता समय: %@</translation>
    </message>
    <message>
      <source>Fast Offline</source>
      <translation>तेज़ ऑफ़लाइन</translation>
    </message>
    <message>
      <source>Global translation prompt</source>
      <translation>सामान्य अनुवाद प्रॉम्प्ट</translation>
    </message>
    <message>
      <source>I want to use my own AI models</source>
      <translation>मैं अपने AI मॉडल इस्तेमाल करना चाहता हूँ</translation>
    </message>
    <message>
      <source>Install Offline Engine…</source>
      <translation>ऑफ़लाइन इंजन इंस्टॉल करें…</translation>
    </message>
    <message>
      <source>Installing offline engine…</source>
      <translation>ऑफ़लाइन इंजन इंस्टॉल हो रहा है…</translation>
    </message>
    <message>
      <source>Loading models…</source>
      <translation>मॉडल लोड हो रहे हैं…</translation>
    </message>
    <message>
      <source>Model</source>
      <translation>मॉडल</translation>
    </message>
    <message>
      <source>No API key set</source>
      <translation>कोई API कुंजी सेट नहीं है</translation>
    </message>
    <message>
      <source>No keychain service is running, so the API key cannot be saved.</source>
      <translation>कोई कीचेन सेवा नहीं चल रही है, इसलिए API कुंजी सहेजी नहीं जा सकती।</translation>
    </message>
    <message>
      <source>No model loaded</source>
      <translation>कोई मॉडल लोड नहीं हुआ</translation>
    </message>
    <message>
      <source>No models returned. You can type a model ID manually.</source>
      <translation>कोई मॉडल नहीं मिला। आप मॉडल ID स्वयं टाइप कर सकते हैं।</translation>
    </message>
    <message>
      <source>No network data for %@. Waiting to resume…</source>
      <translation>%@ से कोई नेटवर्क डेटा नहीं। फिर से शुरू होने की प्रतीक्षा…</translation>
    </message>
    <message>
      <source>Offline engine not installed</source>
      <translation>ऑफ़लाइन इंजन इंस्टॉल नहीं है</translation>
    </message>
    <message>
      <source>Offline engine ready</source>
      <translation>ऑफ़लाइन इंजन तैयार है</translation>
    </message>
    <message>
      <source>Offline engine status</source>
      <translation>ऑफ़लाइन इंजन की स्थिति</translation>
    </message>
    <message>
      <source>Offline install failed</source>
      <translation>ऑफ़लाइन इंस्टॉल विफल रहा</translation>
    </message>
    <message>
      <source>Paste API key</source>
      <translation>API कुंजी पेस्ट करें</translation>
    </message>
    <message>
      <source>Placeholders: {{source}} {{target}}</source>
      <translation>प्लेसहोल्डर: {{source}} {{target}}</translation>
    </message>
    <message>
      <source>Platform</source>
      <translation>प्लैटफ़ॉर्म</translation>
    </message>
    <message>
      <source>Pro Mode</source>
      <translation>प्रो मोड</translation>
    </message>
    <message>
      <source>Reading the API key from the keychain…</source>
      <translation>कीचेन से API कुंजी पढ़ी जा रही है…</translation>
    </message>
    <message>
      <source>Refresh models</source>
      <translation>मॉडल रीफ़्रेश करें</translation>
    </message>
    <message>
      <source>Reinstall…</source>
      <translation>फिर से इंस्टॉल करें…</translation>
    </message>
    <message>
      <source>Reset to default</source>
      <translation>डिफ़ॉल्ट पर रीसेट करें</translation>
    </message>
    <message>
      <source>Save</source>
      <translation>सहेजें</translation>
    </message>
    <message>
      <source>Smart Offline</source>
      <translation>स्मार्ट ऑफ़लाइन</translation>
    </message>
    <message>
      <source>The API key could not be removed from Keychain.</source>
      <translation>API कुंजी को कीचेन से हटाया नहीं जा सका।</translation>
    </message>
    <message>
      <source>The API key could not be saved to Keychain. Try saving the key again.</source>
      <translation>API कुंजी को कीचेन में सहेजा नहीं जा सका। कुंजी फिर से सहेजकर देखें।</translation>
    </message>
    <message>
      <source>Translation Prompt</source>
      <translation>अनुवाद प्रॉम्प्ट</translation>
    </message>
    <message>
      <source>Unlock…</source>
      <translation>अनलॉक करें…</translation>
    </message>
    <message>
      <source>Velarix Best&amp;Fast (Online)</source>
      <translation>Velarix Best&amp;Fast (ऑनलाइन)</translation>
    </message>
    <message>
      <source>When this is on, more platforms appear in the Platform menu and you can enter your personal API key.</source>
      <translation>इसे चालू करने पर प्लैटफ़ॉर्म मेन्यू में और प्लैटफ़ॉर्म दिखते हैं और आप अपनी निजी API कुंजी डाल सकते हैं।</translation>
    </message>
  </context>
</TS>
